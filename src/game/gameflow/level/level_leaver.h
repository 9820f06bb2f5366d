#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/gameflow/level/end_of_level.h"
#include "game/gameflow/level_hooks.h"
#include "game/islandgen/gen_info.h"
#include "game/prelude.h"

namespace skerwind {

class LevelNode;
class LevelState;

/// Takes the player out of a level behind a loading phase: to the main menu, to the map with or
/// without the level's consequences, or into a replay. Completing and abandoning write the level's
/// results into the campaign save and save it; the other ways leave the save as it was.
class LevelLeaver : public Component,
                    public LevelHooks::IAwake,
                    public LevelHooks::ISetupIsland,
                    public LevelHooks::IWipeIsland {
 public:
  REFLECT(LevelLeaver, Component);

  /// The least time a way out takes, in seconds of real time.
  static constexpr float kLeastSeconds = 0.25f;
  static constexpr float kSliceMilliseconds = 20;

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;

  void ExitToMainMenu();
  void ExitLevel();
  void ReplayLevel();
  void CompleteLevel();
  void AbandonLevel();

  /// Whether a way out is under way; a second one waits for it to end.
  bool IsLeaving() const { return leaving; }

  Routine<GenInfo> CompleteLevelRoutine();
  Routine<GenInfo> AbandonLevelRoutine();

  /// The results of an abandoned level: the heroes still on the island are lost, and the level
  /// counts as wiped, its item and checkpoint lost with it.
  void GiveUpLevel();
  /// The level's results into the saves, once.
  void UpdateProfile();
  void UpdateHeroStates(EndOfLevel::Reason reason, Ref<LevelNode> node);
  void UpdateHouseStates(LevelState& level, EndOfLevel::Reason reason);
  void UpdateLevelStates(Ref<LevelNode> node, EndOfLevel::Reason reason);
  void CollectItem(Ref<LevelNode> node);
  void UpdateCheckpoint(Ref<LevelNode> node);
  void PaintExtraSoot();

 private:
  /// Spreads a leave path over frames, 20 ms of work a frame, and makes it last a quarter second.
  static Routine<> Wrapper(Routine<GenInfo> routine, Ref<LevelLeaver> leaver);

  void Begin(Routine<GenInfo> routine, Action<> done, bool describe);

  Ref<IslandGameplayManager> gameplayManager;
  Ref<Island> island;
  bool leaving = false;
};

}  // namespace skerwind
