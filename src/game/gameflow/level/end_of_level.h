#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/campaign/campaign_prefs.h"
#include "game/campaign/level_state.h"
#include "game/gameflow/level/level_seams.h"
#include "game/gameflow/level_hooks.h"
#include "game/prelude.h"

namespace skerwind {

class HeroUpgradeDefinition;
class State;

/// Ends a level once: records why and what follows (the campaign won, the reward item gained or
/// lost, the checkpoint church saved or destroyed), makes the village safe, tells every squad and
/// switches the level into its end state, or opens the victory screen on the final island.
class EndOfLevel : public Component,
                   public LevelHooks::IAwake,
                   public LevelHooks::ISetupIsland,
                   public LevelHooks::IWipeIsland {
 public:
  REFLECT(EndOfLevel, Component);

  /// Stored by number.
  enum class Reason { None, Won, Wiped, Fled };

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;

  void AllVikingsKilled() { ProcessEOL(Reason::Won); }
  void AllEnglishKilled() { ProcessEOL(Reason::Wiped); }
  void Evacuated() { ProcessEOL(Reason::Fled); }
  /// The level is given up from the pause menu: it counts as lost, with nothing else processed.
  void OnAbandoning() { reason = Reason::Wiped; }
  /// What a lost level gives up: its item is lost and its checkpoint church destroyed.
  void GiveUpRewards(Reason why);

  Ref<Island> island() const { return currentIsland; }
  Reason reason = Reason::None;
  GameOverReason gameOverReason = GameOverReason::None;
  Ref<HeroUpgradeDefinition> levelItem;
  Ref<HeroUpgradeDefinition> lostLevelItem;
  LevelState::CheckpointState checkpointEvent = LevelState::CheckpointState::None;

  Event<Ref<Island>, Reason> preProcess;
  Event<Ref<Island>> postProcess;

 private:
  void ProcessEOL(Reason why);

  Ref<IslandGameplayManager> manager;
  Ref<Island> currentIsland;
};

/// Tests each frame, while the level runs, whether it is won, lost or fled. Once the last wave is
/// ashore, raiders who can no longer hurt anyone give up: archers who stand and shoot at shields
/// that turn every arrow, while the defenders hold their ground, would keep a level going for ever.
/// When nothing has fallen for `standOffSeconds` (no unit on either side, no house lost or set
/// alight), the raiders left withdraw and the level is won as if they had been slain.
class IslandWinConditions : public Component,
                            public LevelHooks::IAwake,
                            public LevelHooks::ISetupIsland,
                            public LevelHooks::IWipeIsland {
 public:
  REFLECT(IslandWinConditions, Component);

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;
  void Update() override;

  bool AllHeroesDead() const;
  bool AllEnglishDeadOrEvac(EvacuationState minState) const;
  bool AllEnemiesDefeated() const;

  static constexpr float standOffSeconds = 120;
  /// Seconds in which nothing has fallen, counted once the raid is all ashore.
  float CalmSeconds() const;

 private:
  /// What changes when anything falls: the units of each side, the houses alight and lost.
  struct Tally {
    size_t english = 0;
    size_t vikings = 0;
    int burning = 0;
    int destroyed = 0;
    bool operator==(const Tally&) const = default;
  };

  Tally Count() const;
  /// Sends the raiders left home once the raid is all ashore and nothing has fallen for long.
  void WatchForStandOff();

  Ref<IslandGameplayManager> manager;
  Ref<State> runningState;
  Ref<Island> island;
  Tally tally;
  float calmSince = 0;
};

}  // namespace skerwind
