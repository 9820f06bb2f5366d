/*
 * Takes an island through loading, play, replay and leaving. OnGameAwake gathers the child
 * components and the level hooks once; EnterIsland then makes an island current and starts a
 * loading phase that runs PlayIslandRoutine and hands over to EnterLevel. Setup first takes a
 * snapshot of the heroes and campaign statistics, which ResetIslandRoutine puts back. A replay
 * chains wipe, reset, setup and EnterLevel, while leaving chains wipe, an optional reset and the
 * leave hooks. Setup and play share one random stream, kept apart from whatever else draws numbers
 * during loading.
 */
#include "game/gameflow/level/island_gameplay_manager.h"

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/hash.h"
#include "engine/math/random.h"
#include "engine/serial/serializer.h"
#include "engine/text/localization.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/devtools/camera_screenshotter.h"
#include "game/devtools/debug_settings.h"
#include "game/foundation/time/time_slicing.h"
#include "game/gameflow/attract/demo_attract_mode.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/coin_dispenser.h"
#include "game/gameflow/level/end_of_level.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/level/island_ui_notification.h"
#include "game/gameflow/level/level_leaver.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/look/mono_hero.h"
#include "game/input/level/cursor_manager.h"
#include "game/input/level/navigator.h"
#include "game/input/level/pointer_rationalizer.h"
#include "game/input/level/world_space_cursor_icon.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/navigation/spots/nav_spot_pool_manager.h"
#include "game/navigation/spots/nav_spot_target_manager.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_stats.h"
#include "game/profile/records/user_save.h"
#include "game/render/island/painter.h"
#include "game/squads/core/faction.h"
#include "game/squads/player/squad_selector.h"
#include "game/squads/player/squad_spawner.h"
#include "game/squads/raiders/raid/raid.h"
#include "game/squads/raiders/viking_reference.h"
#include "game/units/agent.h"
#include "game/units/agent_updater.h"
#include "game/world/audio/audio_event_buffer.h"
#include "game/world/audio/audio_state_listener.h"
#include "game/world/camera/level_camera.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "LOAD_SCREEN/INIT_GAMEPLAY"}};
}  // namespace

namespace skerwind {

DECLARE(IslandGameplayManager) { FIELDS(userScreenShotter, footstepsAudio, combatAudio); }

namespace {

// The developer's ways to end or restart the level in play.
[[maybe_unused]] const bool kDeveloperCommands =
    DebugSettings::Register("Win Level", "", DebugSettingLocation::Level,
                            &IslandGameplayManager::WinLevel) &&
    DebugSettings::Register("Lose Level", "", DebugSettingLocation::Level,
                            &IslandGameplayManager::LoseLevel) &&
    DebugSettings::Register("Exit Level", "", DebugSettingLocation::Level,
                            &IslandGameplayManager::DBGExitLevel) &&
    DebugSettings::Register("Restart Level", "", DebugSettingLocation::Level,
                            &IslandGameplayManager::DBGRestartLevel);

}  // namespace

namespace {

using HeroList = std::vector<Shared<HeroDefinition>>;

// Inactive children are included, so hooks below switched-off states get their calls too.
template <class T>
std::vector<Ref<T>> Collect(const Component& below) {
  return below.GetComponentsInChildren<T>(Inactive::Include);
}

// Prefers the campaign that owns the island's level and falls back to the profile's current one.
// The result may be null, so callers test it.
Shared<CampaignSave> SaveOf(const Ref<Island>& island) {
  if (island && island->levelNode) {
    if (const Ref<Campaign> campaign = island->levelNode->GetCampaign())
      return campaign->CampaignSave();
  }
  return Profile::campaign;
}

/// Game seconds on which a level's play starts: a power of two, so that every beat of a unit
/// falls the same.
constexpr double kLevelClockStep = 64;

/// The random stream of one play of a level: the same campaign, level and number of replays give
/// the same raid and the same fight, however many frames the loading took.
Random::State LevelStream(const Ref<Island>& island) {
  const Shared<CampaignSave> save = SaveOf(island);
  std::uint64_t seed = Hash(save ? save->seed : 0);
  seed = HashCombine(seed, Hash(island && island->levelNode ? island->levelNode->Index() : -1));
  // ResetIslandRoutine raises this count, so a replay gets a different stream from the play before
  // it.
  seed = HashCombine(seed, Hash(save && save->stats ? save->stats->levelRestarts : 0));
  // The upper half of the hash is folded into the lower, because the cast keeps only 32 bits and
  // the upper ones would otherwise have no effect. The state is read while the scoped seed is
  // still alive.
  const Random::ScopedSeed seeded(static_cast<int>(seed ^ (seed >> 32)));
  return Random::GetState();
}

/// Steps `steps` on its own stream, so that what else runs in the loading frames cannot draw
/// from it.
bool StepWithOwnStream(Routine<GenInfo>& steps, Random::State& running) {
  const Random::State outside = Random::GetState();
  Random::SetState(running);
  bool more = false;
  try {
    more = steps.Step();
  } catch (...) {
    // A failing step must put the outside stream back too, or the rest of the game would go on
    // drawing from the level's stream.
    running = Random::GetState();
    Random::SetState(outside);
    throw;
  }
  // The advanced state is saved before the outside one returns. In the other order the level's
  // progress would be lost and its next step would start from the wrong numbers.
  running = Random::GetState();
  Random::SetState(outside);
  return more;
}

}  // namespace

void IslandGameplayManager::OnCreate() { instance = this; }

void IslandGameplayManager::OnGameAwake() {
  instance = this;
  states = GetComponentInChildren<IslandStateTree>(Inactive::Include);
  levelCamera = GetComponentInChildren<LevelCamera>(Inactive::Include);
  levelPauser = GetComponentInChildren<LevelPauser>(Inactive::Include);
  squadSpawner = GetComponentInChildren<SquadSpawner>(Inactive::Include);
  squadSelector = GetComponentInChildren<SquadSelector>(Inactive::Include);
  coinDispenser = GetComponentInChildren<CoinDispenser>(Inactive::Include);
  endOfLevel = GetComponentInChildren<EndOfLevel>(Inactive::Include);
  levelLeaver = GetComponentInChildren<LevelLeaver>(Inactive::Include);
  navigatorNavSpotPool = GetComponentInChildren<NavigatorNavSpotPool>(Inactive::Include);
  notificationManager = GetComponentInChildren<IslandUINotificationManager>(Inactive::Include);
  worldSpaceCursorIconPool = GetComponentInChildren<WorldSpaceCursorIconPool>(Inactive::Include);
  pointerRationalizer = GetComponentInChildren<PointerRationalizer>(Inactive::Include);
  cursorManager = GetComponentInChildren<CursorManager>(Inactive::Include);
  navSpotPoolManager = GetComponentInChildren<NavSpotPoolManager>(Inactive::Include);
  nsTargetManager = GetComponentInChildren<NavSpotTargetManager>(Inactive::Include);

  // The unit loop stands still while the level is paused.
  if (const Ref<AgentUpdater> updater = GetComponentInChildren<AgentUpdater>(Inactive::Include)) {
    // The callback holds its own reference to the pauser and does not depend on this manager.
    // Without a pauser the units simply keep running.
    const Ref<LevelPauser> pauser = levelPauser;
    updater->isPaused = [pauser] { return pauser && pauser->IsPaused(); };
  }
  // Comes after the lookups above because hooks read them: IslandWinConditions takes its running
  // state from the manager's state tree in OnAwake.
  for (const Ref<LevelHooks::IAwake>& awake : Collect<LevelHooks::IAwake>(*this))
    awake->OnAwake(this);
  // These four lists are gathered once, so a hook component added later is not called.
  // Campaign-exit hooks are collected afresh on each call instead.
  setupCoroutines = Collect<LevelHooks::ISetupIslandCoroutine>(*this);
  setups = Collect<LevelHooks::ISetupIsland>(*this);
  wipers = Collect<LevelHooks::IWipeIsland>(*this);
  leavers = Collect<LevelHooks::ILeaveIsland>(*this);

  if (const Ref<AudioStateListener> listener = AudioStateListener::Instance())
    listener->BindLevelStates(this);
  CampaignManager::onExitCampaign.Add(this, &IslandGameplayManager::OnCampaignCleared);
  DemoAttractMode::onAttractModeTriggered.Add(this, &IslandGameplayManager::OnAttractModeTriggered);

  std::vector<std::string> images;
  // Gives the names ISLAND_SCREENSHOT_01 to ISLAND_SCREENSHOT_08.
  for (int i = 1; i <= 8; ++i) images.push_back(fmt::format("ISLAND_SCREENSHOT_{:02}", i));
  presenceImages = SmartShuffler<std::string>(images);
}

void IslandGameplayManager::OnAttractModeTriggered() {
  // Without a current island there is no level to leave, and the trigger is ignored.
  if (currentIsland && levelLeaver) levelLeaver->ExitToMainMenu();
}

void IslandGameplayManager::OnCampaignCleared(CampaignManager& manager, Campaign& campaign) {
  OnExitCampaign(Ref<CampaignManager>(&manager), Ref<Campaign>(&campaign));
}

void IslandGameplayManager::OnExitCampaign(Ref<CampaignManager> manager, Ref<Campaign> campaign) {
  for (const Ref<LevelHooks::IExitCampaign>& hook : Collect<LevelHooks::IExitCampaign>(*this))
    hook->OnExitCampaign(manager, campaign);
}

bool IslandGameplayManager::WantsTutorial() const {
  return currentIsland && currentIsland->levelNode && currentIsland->levelNode->WantsTutorial();
}

void IslandGameplayManager::EnterIsland(Ref<Island> island) {
  if (states && states->root) states->root->SetActive(true);
  currentIsland = island;
  // The units of the level walk on its island's mesh, and each side's presence field follows the
  // other side's agents.
  if (island) NavigationMesh::SetInstance(island->navMesh());
  for (const Ref<Faction>& side :
       {island ? island->english : Ref<Faction>(), island ? island->vikings : Ref<Faction>()}) {
    if (!side || !side->presenceObj) continue;
    const Ref<Faction> enemy = side->enemy;
    // The enemy's agent list is looked up at each call, so the answer follows the fight rather
    // than the moment of entry.
    side->presenceObj->enemyHasAgents = [enemy] { return enemy && !enemy->agents.empty(); };
  }
  PlayIsland();
}

// Sends nothing without a platform or a level node. It runs once per entry, from PlayIsland; a
// replay goes straight to PlayIslandRoutine and leaves the presence as it is.
void IslandGameplayManager::ShowPresence() {
  BasePlatformManager* platform = BasePlatformManager::Instance();
  const Ref<LevelNode> node = currentIsland ? currentIsland->levelNode : Ref<LevelNode>();
  if (!platform || !node) return;
  const Shared<CampaignSave> save = Profile::campaign;
  const std::string percentage = std::to_string(save ? save->PercentComplete() : 0);
  const std::string difficulty =
      DifficultyLocTerm(save ? save->prefs.difficulty : Difficulty::Normal);
  const std::string raiders =
      std::to_string(currentIsland->raid ? currentIsland->raid->TotalNumberRaiders() : 0);
  if (node->IsStart()) {
    platform->SetRichPresenceDetails("IN_FIRST_LEVEL", {});
  } else if (node->IsEnd()) {
    // The order of the values matters and differs between the texts: raiders and difficulty here,
    // raiders and percentage in the alternative below.
    platform->SetRichPresenceDetails("IN_FINAL_LEVEL", {raiders, difficulty});
  } else if (Random::Range(0, 2) == 1) {
    platform->SetRichPresenceDetails("IN_LEVEL", {raiders, difficulty});
  } else {
    platform->SetRichPresenceDetails("IN_LEVEL_ALT", {raiders, percentage});
  }
  platform->SetRichPresenceLargeImage(presenceImages.Get());
  platform->SendRichPresence();
}

void IslandGameplayManager::PlayIsland() {
  ShowPresence();
  std::vector<Routine<>> routines;
  routines.push_back(CoroutineUtils::GenerateTimer(15, PlayIslandRoutine()));
  // EnterLevel is passed as a callback and not as part of the work, since it needs the random
  // stream that PlayIslandRoutine stores when it finishes.
  LoadingScreen::BeginLoadingPhase(Localization::Translate("LOAD_SCREEN/INIT_GAMEPLAY"),
                                   {this, &IslandGameplayManager::EnterLevel}, std::move(routines));
}

// Runs the setup steps on the level's own stream. The swap is undone after each step and before
// the yield, so other code in the same frames neither sees nor disturbs it.
Routine<GenInfo> IslandGameplayManager::PlayIslandRoutine() {
  Random::State running = LevelStream(currentIsland);
  // Emptied first, so that a setup that does not finish cannot leave an earlier play's stream for
  // EnterLevel.
  levelStream.reset();
  Routine<GenInfo> steps = PlayIslandSteps();
  while (StepWithOwnStream(steps, running)) co_yield steps.Current();
  levelStream = running;
}

Routine<GenInfo> IslandGameplayManager::PlayIslandSteps() {
  const Ref<Island> island = currentIsland;
  // The snapshot is taken before the island or any hook can change the heroes, so a reset returns
  // to the state in which the level was entered.
  if (const Shared<CampaignSave> save = SaveOf(island)) CacheProfileStates(*save);
  co_await island->PlayIsland();
  // The reference is copied for each turn because the loop suspends inside; one pointing into the
  // list would dangle if the list changed meanwhile.
  for (const Ref<LevelHooks::ISetupIslandCoroutine> hook : setupCoroutines) {
    if (!hook) continue;
    Routine<> routine = hook->OnSetupRoutine(island);
    while (routine.Step()) co_yield GenInfo("IslandGamplayManager.SetupCoroutines");
  }
  // Plain setups begin only when every coroutine hook has run to its end, so they may build on
  // those results. One runs per step.
  for (const Ref<LevelHooks::ISetupIsland> hook : setups) {
    if (!hook) continue;
    hook->OnSetup(island);
    co_yield GenInfo("IslandGamplayManager.Setups");
  }
}

void IslandGameplayManager::EnterLevel() {
  // Does nothing if the island is gone by the time loading ends.
  if (!currentIsland) return;
  // The play goes on with the level's own stream, not with what the loading frames left.
  if (levelStream) Random::SetState(*levelStream);
  // Used up here, so the same stream is not applied twice.
  levelStream.reset();
  // Units keep their beats and projectiles their fixed steps on the game clock: started on a
  // whole minute, a level plays the same however long its loading took.
  Time::SkipToMultipleOf(kLevelClockStep);
  // The time logged is a multiple of 64, such as 128 or 192.
  Log::Info("The level plays from {:.0f} s of game time", Time::Now());
  // A tutorial level skips the loadout and deploys every available hero at once. Any other level
  // opens the loadout state and spawns nothing here.
  if (WantsTutorial()) {
    if (states && states->root) states->root->SetActive(true);
    std::vector<std::shared_ptr<HeroDefinition>> heroes;
    if (const Shared<CampaignSave> save = SaveOf(currentIsland)) {
      for (const Shared<HeroDefinition>& hero : save->heroes)
        if (hero && hero->Available()) heroes.push_back(hero);
    }
    Log::Info("Deploying {} of {} heroes", heroes.size(),
              SaveOf(currentIsland) ? SaveOf(currentIsland)->heroes.size() : 0);
    if (squadSpawner) squadSpawner->SpawnEnglishSquads(heroes);
  } else if (states && states->loadout) {
    states->loadout->SetActive(true);
  }
}

void IslandGameplayManager::EnglishDeployBegin() {
  if (states && states->Spawning) states->Spawning->SetActive(true);
}

void IslandGameplayManager::EnglishDeployComplete() {
  if (!states) return;
  // The tutorial question is asked again here, so both kinds of level come through this same call
  // and part only at the next state.
  const Ref<State> next = WantsTutorial() ? states->tutorial : states->Prepare;
  if (next) next->SetActive(true);
}

Ref<State> IslandGameplayManager::SquadSelectedState() {
  return states ? states->squadSelected : Ref<State>();
}

void IslandGameplayManager::CallFirstWave() {
  if (states && states->running) states->running->SetActive(true);
}

// Clears the level in a set order: the pause is lifted, the states are switched off, the hooks let
// go of the island, and only then is the island itself wiped. It works without a current island
// too, in which case the hooks get a null one.
Routine<GenInfo> IslandGameplayManager::WipeIslandRoutine() {
  const Ref<Island> island = currentIsland;
  if (levelPauser) levelPauser->SetPause(false, false);
  // Stays off after the wipe. ReplayIslandRoutine and EnterIsland switch it on again.
  if (states && states->root) states->root->SetActive(false);
  for (const Ref<LevelHooks::IWipeIsland> hook : wipers) {
    if (!hook) continue;
    hook->OnWipe(island);
    co_yield GenInfo{};
  }
  if (island) {
    co_await island->WipeIsland();
  }
  // This list is static and outlives the island, so it is emptied by hand once the hooks and the
  // island are done.
  Agent::allActive.clear();
}

Routine<GenInfo> IslandGameplayManager::ResetIslandRoutine() {
  const Ref<Island> island = currentIsland;
  const Shared<CampaignSave> save = SaveOf(island);
  // Must come before the sprites below are updated, since they show whether the restored hero is
  // alive. It throws if no snapshot was taken.
  if (save) RestoreProfileStates(*save);
  co_yield GenInfo("Restore HeroDefs");
  if (save) {
    for (const Shared<HeroDefinition>& hero : save->heroes) {
      if (!hero || !hero->monoHero) continue;
      Routine<> updating = hero->monoHero->UpdateAliveSprite(hero->Alive(), true);
      while (updating.Step()) co_yield GenInfo("Updating MonoHeroes");
    }
  }
  co_yield GenInfo("refreshing upgrades menu");
  if (!island) co_return;
  // The island's object is switched off and on again with a yield in between, so it stays off
  // across a step before ResetIsland runs.
  island->sceneObject->SetActive(false);
  co_yield GenInfo("resetting island", GenInfo::Mode::nonInterupptable);
  island->sceneObject->SetActive(true);
  co_yield GenInfo("resetting island");
  co_await island->ResetIsland();
  // Counted after the restore, which would otherwise undo it: a snapshot holding 3 restarts is put
  // back and then becomes 4. The user's own statistics have no snapshot and just keep growing.
  if (save && save->stats) save->stats->levelRestarts += 1;
  if (Profile::userSave && Profile::userSave->stats) Profile::userSave->stats->levelRestarts += 1;
}

// Each stage relies on the one before: the reset needs the snapshot from the last setup, and the
// new setup takes its own snapshot from the restored heroes with the raised restart count.
Routine<GenInfo> IslandGameplayManager::ReplayIslandRoutine() {
  {
    co_await WipeIslandRoutine();
  }
  {
    co_await ResetIslandRoutine();
  }
  // Undoes the switch-off in WipeIslandRoutine before setup begins.
  if (states && states->root) states->root->SetActive(true);
  {
    co_await PlayIslandRoutine();
  }
  // Called directly here, where a first entry has the loading screen call it.
  EnterLevel();
}

Routine<GenInfo> IslandGameplayManager::LeaveIslandRoutine(bool reset) {
  const Ref<Island> island = currentIsland;
  {
    co_await WipeIslandRoutine();
  }
  // Without a reset, the heroes and statistics keep what happened in the level.
  if (reset) {
    co_await ResetIslandRoutine();
  }
  if (island) {
    co_await island->LeaveIsland();
  }
  for (const Ref<LevelHooks::ILeaveIsland> hook : leavers) {
    if (!hook) continue;
    hook->OnLeave(island);
    co_yield GenInfo("Leaving island");
  }
  // Only now may the snapshot go, since the reset above reads it. A later reset needs a new setup
  // first.
  ClearProfileStates();
  if (island) island->sceneObject->SetActive(false);
  // Cleared last, because the wipe and the reset read the current island when they start. The
  // navigation mesh set in EnterIsland is released along with it.
  currentIsland = {};
  NavigationMesh::SetInstance({});
}

void IslandGameplayManager::CacheProfileStates(CampaignSave& save) {
  // Both caches are emptied first, so a save without statistics cannot be left with those of an
  // earlier snapshot.
  ClearProfileStates();
  // Stored in serialized form, so later changes to the live heroes do not reach the snapshot.
  heroStateCache = Serialize(save.heroes);
  if (save.stats) campaignStatsCache = Serialize(*save.stats);
}

void IslandGameplayManager::ClearProfileStates() {
  heroStateCache.clear();
  campaignStatsCache.clear();
}

// Replaces the save's heroes with fresh objects read from the snapshot. Pointers to the old
// definitions held elsewhere do not follow, which is why each monoHero is relinked here.
void IslandGameplayManager::RestoreProfileStates(CampaignSave& save) {
  if (heroStateCache.empty()) throw std::logic_error("no snapshot of the heroes to restore");
  const std::shared_ptr<HeroList> restored = Deserialize<HeroList>(heroStateCache);
  // Heroes are paired by position up to the shorter list. With five heroes now and four in the
  // snapshot, the fifth has no partner and drops out when the list is replaced.
  for (size_t i = 0; i < save.heroes.size() && i < restored->size(); ++i) {
    const Shared<HeroDefinition>& now = save.heroes[i];
    const Shared<HeroDefinition>& back = restored->at(i);
    if (!now || !back) continue;
    // The monoHero is carried over from the live definition, and linked back, so that the existing
    // one goes on serving the restored hero.
    back->monoHero = now->monoHero;
    if (now->monoHero) now->monoHero->RelinkHeroDef(back);
  }
  save.heroes = *restored;
  // Without a statistics snapshot the current ones stay as they are.
  if (!campaignStatsCache.empty()) save.stats = Deserialize<CampaignStats>(campaignStatsCache);
}

void IslandGameplayManager::WinLevel() {
  const Ref<IslandGameplayManager> manager = instance;
  if (!manager || !manager->currentIsland || !manager->endOfLevel) return;
  if (manager->levelPauser) manager->levelPauser->SetPause(false, true);
  const Ref<Island> island = manager->currentIsland;
  if (island->painter) island->painter->DebugPaint();
  // The level's enemy types are recorded as seen, since a win forced early may come before they
  // have landed.
  if (const Shared<CampaignSave> save = SaveOf(island); save && island->levelNode) {
    for (const Ref<VikingReference>& enemy : island->levelNode->enemies)
      if (enemy) save->Saw(enemy->type);
  }
  // The end is processed while the raiders still live, so their squads are told of it before the
  // agents are killed below.
  manager->endOfLevel->AllVikingsKilled();
  if (const Ref<Faction> vikings = manager->currentIsland->vikings) {
    // Iterates over a copy, because a kill may take the agent out of the faction's list.
    for (const Ref<Agent>& agent : std::vector<Ref<Agent>>(vikings->agents))
      if (agent) agent->KillImmediate();
  }
}

void IslandGameplayManager::LoseLevel() {
  const Ref<IslandGameplayManager> manager = instance;
  if (!manager || !manager->currentIsland || !manager->endOfLevel) return;
  if (manager->levelPauser) manager->levelPauser->SetPause(false, true);
  // The reverse of WinLevel: the defenders are killed first and the end is processed afterwards,
  // without waiting for IslandWinConditions to notice.
  if (const Ref<Faction> english = manager->currentIsland->english) {
    for (const Ref<Agent>& agent : std::vector<Ref<Agent>>(english->agents))
      if (agent) agent->KillImmediate();
  }
  manager->endOfLevel->AllEnglishKilled();
}

void IslandGameplayManager::DBGExitLevel() {
  // Goes through the level leaver, as the restart below does, rather than running the leave
  // routine directly.
  if (instance && instance->levelLeaver) instance->levelLeaver->ExitLevel();
}

void IslandGameplayManager::DBGRestartLevel() {
  if (instance && instance->levelLeaver) instance->levelLeaver->ReplayLevel();
}

// Callable from anywhere without holding the manager. A request made with no manager or no
// footstep buffer is dropped silently.
void IslandGameplayManager::RequestFootstepsAudio(const std::string& event, Ref<SceneObject> at) {
  if (instance && instance->footstepsAudio) instance->footstepsAudio->RequestEvent(event, at);
}

void IslandGameplayManager::RequestCombatAudio(const std::string& event, Ref<SceneObject> at) {
  if (instance && instance->combatAudio) instance->combatAudio->RequestEvent(event, at);
}

void IslandGameplayManager::RequestCombatAudio(const std::string& first, const std::string& second,
                                               Ref<SceneObject> at) {
  // The views point into the caller's strings and are valid only for the length of this call.
  if (instance && instance->combatAudio)
    instance->combatAudio->RequestEvent(std::string_view(first), std::string_view(second), at);
}

}  // namespace skerwind
