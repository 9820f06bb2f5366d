#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/random.h"
#include "game/foundation/variation/smart_shuffler.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/gameflow/level_hooks.h"
#include "game/islandgen/gen_info.h"
#include "game/prelude.h"
#include "game/squads/player/squad_level.h"

namespace skerwind {

class AudioEventBuffer;
class CameraScreenshotter;
class CursorManager;
class NavSpotPoolManager;
class NavSpotTargetManager;
class PointerRationalizer;
class CampaignSave;
class CampaignStats;
class CoinDispenser;
class EndOfLevel;
class HeroDefinition;
class Island;
class IslandStateTree;
class IslandUINotificationManager;
class NavigatorNavSpotPool;
class WorldSpaceCursorIconPool;
class SquadSelector;
class SquadSpawner;
class LevelCamera;
class LevelLeaver;
class LevelPauser;
class State;

/// The one manager of a level, on the root of the level's scene. It finds the level's services
/// below itself once, hands them to everyone, and runs the level hooks of the components below it,
/// inactive ones too, in hierarchy order, through a level's life: play, replay, wipe and leave.
class IslandGameplayManager : public Component, public IGameSetup, public ISquadLevel {
 public:
  REFLECT(IslandGameplayManager, Component);

  static Ref<IslandGameplayManager> Instance() { return instance; }

  void OnCreate() override;
  void OnGameAwake() override;

  // Services, the first of each kind on this object or below it.
  Ref<IslandStateTree> states;
  Ref<LevelCamera> levelCamera;
  Ref<LevelPauser> levelPauser;
  Ref<SquadSpawner> squadSpawner;
  Ref<SquadSelector> squadSelector;
  Ref<CoinDispenser> coinDispenser;
  Ref<EndOfLevel> endOfLevel;
  Ref<LevelLeaver> levelLeaver;
  Ref<NavigatorNavSpotPool> navigatorNavSpotPool;
  Ref<IslandUINotificationManager> notificationManager;
  Ref<WorldSpaceCursorIconPool> worldSpaceCursorIconPool;  ///< The icons of the pad cursors.
  Ref<PointerRationalizer> pointerRationalizer;
  Ref<CursorManager> cursorManager;
  Ref<NavSpotPoolManager> navSpotPoolManager;
  Ref<NavSpotTargetManager> nsTargetManager;

  // Set in the scene.
  /// The developer's picture taker; only a developer run wires it.
  Ref<CameraScreenshotter> userScreenShotter;
  Ref<AudioEventBuffer> footstepsAudio;
  Ref<AudioEventBuffer> combatAudio;

  /// The island being played; none between levels.
  Ref<Island> island() const { return currentIsland; }

  /// The level node's loading phase has entered the island.
  void EnterIsland(Ref<Island> island);
  /// The set-up of the level behind the loading screen; ends in `EnterLevel`.
  void PlayIsland();
  /// Into the tutorial when the level wants it, else into the loadout screen.
  void EnterLevel();
  void EnglishDeployBegin() override;
  void EnglishDeployComplete() override;
  Ref<State> SquadSelectedState() override;
  void CallFirstWave();

  Routine<GenInfo> PlayIslandRoutine();
  Routine<GenInfo> WipeIslandRoutine();
  Routine<GenInfo> ResetIslandRoutine();
  Routine<GenInfo> ReplayIslandRoutine();
  Routine<GenInfo> LeaveIslandRoutine(bool reset);

  /// The heroes and statistics as they were when the level was played; only in memory.
  void CacheProfileStates(CampaignSave& save);
  void RestoreProfileStates(CampaignSave& save);
  void ClearProfileStates();
  bool HasProfileSnapshot() const { return !heroStateCache.empty(); }

  // Developer commands.
  static void WinLevel();
  static void LoseLevel();
  static void DBGExitLevel();
  static void DBGRestartLevel();

  static void RequestFootstepsAudio(const std::string& event, Ref<SceneObject> at);
  static void RequestCombatAudio(const std::string& event, Ref<SceneObject> at);
  static void RequestCombatAudio(const std::string& first, const std::string& second,
                                 Ref<SceneObject> at);

  /// Whether the level being played starts with the tutorial.
  bool WantsTutorial() const;
  /// Attract mode or a forced sign-out: leaves a level in play for the main menu.
  void OnAttractModeTriggered();
  void OnExitCampaign(Ref<CampaignManager> manager, Ref<Campaign> campaign);

  std::vector<Ref<LevelHooks::ISetupIslandCoroutine>> setupCoroutines;
  std::vector<Ref<LevelHooks::ISetupIsland>> setups;
  std::vector<Ref<LevelHooks::IWipeIsland>> wipers;
  std::vector<Ref<LevelHooks::ILeaveIsland>> leavers;

 private:
  static inline Ref<IslandGameplayManager> instance;

  void OnCampaignCleared(CampaignManager& manager, Campaign& campaign);

  /// The steps of `PlayIslandRoutine`, which runs them on the level's own random stream.
  Routine<GenInfo> PlayIslandSteps();
  /// Tells the platform which level the player is in.
  void ShowPresence();

  Ref<Island> currentIsland;
  /// Where the level's stream stands between its set-up and `EnterLevel`.
  std::optional<Random::State> levelStream;
  Bytes heroStateCache;
  Bytes campaignStatsCache;
  /// The pictures that the platform shows beside the player's presence in a level.
  SmartShuffler<std::string> presenceImages;
};

}  // namespace skerwind
