/*
 * Takes the player out of a level and writes what happened there into the saves. Each way out
 * refuses to start while another runs, then hands a frame-sliced routine to the loading screen.
 * Completing and abandoning both go through UpdateProfile, which brings heroes, statistics,
 * houses, neighbouring levels, item and checkpoint up to date in a fixed order, because later
 * steps read what earlier ones wrote. The results come from the manager's endOfLevel, the squads
 * and houses from island, which is held from OnSetup until OnWipe.
 */
#include "game/gameflow/level/level_leaver.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/foundation/time/time_slicing.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/coin_dispenser.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/level/level_seams.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/meta_menu_helpers.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/house_state.h"
#include "game/gameflow/village/village.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_stats.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/heroes/upgrades/hero_upgrade_type.h"
#include "game/heroes/upgrades/serializable_hero_upgrade.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_stats.h"
#include "game/profile/records/meta_inventory.h"
#include "game/profile/records/user_save.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/world/environment/environment_manager.h"
#include "game/world/environment/world_weather.h"

namespace skerwind {

DECLARE(LevelLeaver) {}

namespace {

using Reason = EndOfLevel::Reason;
using Checkpoint = LevelState::CheckpointState;

void Statistic(std::string_view name) {
  if (BasePlatformManager* platform = BasePlatformManager::Instance())
    platform->IncrementStatistic(name, 1);
}

void Achievement(std::string_view name) {
  if (BasePlatformManager* platform = BasePlatformManager::Instance())
    platform->UnlockAchievement(name);
}

void ActivateGlobal(Ref<State> Stack::* which) {
  if (Stack* stack = Stack::Instance().Get(); stack && stack->*which)
    (stack->*which)->SetActive(true);
}

/// The map comes back; its result shows there, in its turn, how the level's visit ended.
void BackToTheMap() { ActivateGlobal(&Stack::stateCampaign); }

struct PlayerSquadOf {
  Ref<Squad> squad;
  const IPlayerSquad* player = nullptr;
};

// Gives an empty list without an island or its english side and skips null squads; a squad that is
// no IPlayerSquad throws. The raw player pointer refers to the same object as squad and is good
// only while that squad exists.
std::vector<PlayerSquadOf> PlayerSquads(const Ref<Island>& island) {
  std::vector<PlayerSquadOf> squads;
  if (!island || !island->english) return squads;
  for (const Ref<Squad>& squad : island->english->allSquads) {
    if (!squad) continue;
    const auto* player = dynamic_cast<const IPlayerSquad*>(squad.Get());
    if (!player) throw std::logic_error(fmt::format("{} is no player squad", squad->Name()));
    squads.push_back({squad, player});
  }
  return squads;
}

// Serves the campaign's stats and the account's alike. playCount must still hold its value from
// before this visit, because zero marks a first one. A first visit that ends in Fled adds one each
// to islandsVisited, uniqueIslandsVisited, islandsFled, islandsLost and uniqueIslandsLost.
void UpdateStats(CampaignStats& stats, const CampaignSave& save, const LevelState& level,
                 bool isStart, Reason reason) {
  const bool first = level.playCount == 0;
  stats.islandsVisited += 1;
  if (first) stats.uniqueIslandsVisited += 1;
  if (isStart && first) {
    stats.heroesRecruited += static_cast<int>(std::ranges::count_if(
        save.heroes, [](const Shared<HeroDefinition>& hero) { return hero && hero->Available(); }));
  }
  switch (reason) {
    case Reason::Won:
      stats.islandsDefended += 1;
      if (first) stats.uniqueIslandsDefended += 1;
      break;
    case Reason::Fled:
      stats.islandsFled += 1;
      [[fallthrough]];
    case Reason::Wiped:
      stats.islandsLost += 1;
      if (first) stats.uniqueIslandsLost += 1;
      break;
    case Reason::None:
      break;
  }
}

}  // namespace

void LevelLeaver::OnAwake(Ref<IslandGameplayManager> manager) { gameplayManager = manager; }

void LevelLeaver::OnSetup(Ref<Island> level) { island = level; }

void LevelLeaver::OnWipe(Ref<Island>) { island = {}; }

// Static, with the leaver passed as a Ref that is tested before its flag is cleared, in case the
// component has gone by then. The least time runs from the start: a routine that ends after 0.1 s
// is held for another 0.15 s, one that took 0.4 s not at all.
Routine<> LevelLeaver::Wrapper(Routine<GenInfo> routine, Ref<LevelLeaver> leaver) {
  const float earliestEnd = Time::UnscaledNow() + kLeastSeconds;
  Routine<> runner = CoroutineUtils::GenerateTimer(kSliceMilliseconds, std::move(routine));
  while (runner.Step()) co_yield NextFrame{};
  while (Time::UnscaledNow() < earliestEnd) co_yield NextFrame{};
  if (leaver) leaver->leaving = false;
}

void LevelLeaver::Begin(Routine<GenInfo> routine, Action<> done, bool describe) {
  leaving = true;
  std::vector<Routine<>> routines;
  routines.push_back(Wrapper(std::move(routine), this));
  LoadingScreen::BeginLoadingPhase(std::string(), std::move(done), std::move(routines));
}

// Does by hand what Begin does, because this phase takes two routines. Only the island's is
// wrapped, so leaving is cleared when that one ends.
void LevelLeaver::ExitToMainMenu() {
  if (leaving || !gameplayManager) return;
  leaving = true;
  std::vector<Routine<>> routines;
  routines.push_back(Wrapper(gameplayManager->LeaveIslandRoutine(true), this));
  routines.push_back(MetaMenuHelpers::ExitToMainMenuRoutine());
  LoadingScreen::BeginLoadingPhase(std::string(), {this, [] { ActivateGlobal(&Stack::stateMeta); }},
                                   std::move(routines));
}

void LevelLeaver::ExitLevel() {
  if (leaving || !gameplayManager) return;
  const Ref<State> loadout =
      gameplayManager->states ? gameplayManager->states->loadout : Ref<State>();
  const bool reset = !(loadout && loadout->IsActive());
  Begin(gameplayManager->LeaveIslandRoutine(reset),
        {this, [] { ActivateGlobal(&Stack::stateCampaign); }}, true);
}

void LevelLeaver::ReplayLevel() {
  if (leaving || !gameplayManager) return;
  Begin(gameplayManager->ReplayIslandRoutine(), {}, false);
}

void LevelLeaver::CompleteLevel() {
  if (leaving || !gameplayManager) return;
  Begin(CompleteLevelRoutine(), {this, [] { BackToTheMap(); }}, true);
}

void LevelLeaver::AbandonLevel() {
  if (leaving || !gameplayManager) return;
  Begin(AbandonLevelRoutine(), {this, [] { BackToTheMap(); }}, true);
}

// The profile update runs without a yield, so no frame sees half of it, and the save follows so
// that it holds this level's results. Soot needs the island's houses and therefore comes before
// LeaveIslandRoutine.
Routine<GenInfo> LevelLeaver::CompleteLevelRoutine() {
  const Ref<EndOfLevel> end = gameplayManager->endOfLevel;
  const Reason reason = end->reason;
  const Checkpoint checkpoint = end->checkpointEvent;
  Statistic("STAT_ISLAND_VISITED");
  if (reason == Reason::Won) Statistic("STAT_ISLAND_DEFENDED");
  UpdateProfile();
  co_yield GenInfo{};
  Profile::SaveCampaign(checkpoint == Checkpoint::Saved);
  co_yield GenInfo("saveCampaign", GenInfo::Mode::forceInterrupt);
  PaintExtraSoot();
  co_yield GenInfo{};
  co_await gameplayManager->LeaveIslandRoutine(false);
}

// Must finish its changes to the heroes and to endOfLevel before UpdateProfile, which reads the
// reason, the item and the checkpoint from there and treats a hero already marked dead as lost.
void LevelLeaver::GiveUpLevel() {
  const Ref<EndOfLevel> end = gameplayManager->endOfLevel;
  for (const PlayerSquadOf& squad : PlayerSquads(island)) {
    // Relies on the order of EvacuationState: Confirmed and Completed count as gone, while a squad
    // at Requested or Departed still loses its hero.
    const bool leftByShip =
        squad.player->HasEvacuation() && squad.player->Evacuation() >= EvacuationState::Confirmed;
    const Shared<HeroDefinition> hero = squad.player->HeroRecord();
    if (!leftByShip && hero) hero->SetAlive(false);
  }
  end->OnAbandoning();
  // An abandoned level is lost like a wiped one: its item and its checkpoint go with it.
  end->GiveUpRewards(Reason::Wiped);
  // The heroes and houses are brought up to date once, by the profile's update.
  UpdateProfile();
}

// The save passes false because an abandoned level keeps no checkpoint. Soot may come before it,
// since PaintExtraSoot only reads the house records.
Routine<GenInfo> LevelLeaver::AbandonLevelRoutine() {
  GiveUpLevel();
  co_yield GenInfo{};
  PaintExtraSoot();
  co_yield GenInfo{};
  Profile::SaveCampaign(false);
  co_yield GenInfo("save campaign", GenInfo::Mode::forceInterrupt);
  co_await gameplayManager->LeaveIslandRoutine(false);
}

// Must run once per visit, as it adds to counters, coins and inventories. UpdateHeroStates
// precedes the all-dead test so that this level's deaths are seen, and UpdateStats runs before
// playCount rises, or no visit would count as a first one.
void LevelLeaver::UpdateProfile() {
  const Ref<EndOfLevel> end = gameplayManager->endOfLevel;
  const Ref<LevelNode> node = island->levelNode;
  const Ref<Campaign> campaign = node->GetCampaign();
  CampaignSave& save = *campaign->CampaignSave();
  LevelState& level = *node->LevelStateRecord();
  const Reason reason = end->reason;

  UpdateHeroStates(reason, node);
  UpdateStats(*save.stats, save, level, node->IsStart(), reason);
  if (Profile::userSave)
    UpdateStats(*Profile::userSave->stats, save, level, node->IsStart(), reason);
  UpdateHouseStates(level, reason);
  UpdateLevelStates(node, reason);
  CollectItem(node);
  UpdateCheckpoint(node);

  const int coins =
      gameplayManager->coinDispenser ? gameplayManager->coinDispenser->TotalCoins() : 0;
  save.coinBank += coins;
  save.stats->coinsCollected += coins;

  save.battleCount += 1;
  level.playCount += 1;
  node->lastReason = static_cast<int>(reason);
  if (reason == Reason::Won) save.battlesWon += 1;

  save.gameOverReason =
      campaign->TestAllDeadGameOver() ? GameOverReason::AllDead : end->gameOverReason;

  if (const Ref<EnvironmentManager> environment = EnvironmentManager::Instance())
    save.day = environment->day;
  // The clock moves on by half an hour to an hour, but at least to four hours per battle after the
  // turn's start. battleCount already includes this battle: with a start at 8, a second battle and
  // a random step that reaches 14.6, the floor 8 + 4 * 2 = 16 wins.
  const float hour = Random::Range(0.5f, 1.0f) + save.day.Hour();
  save.day.SetHour(std::max(hour, save.turnStartDay.Hour() + 4.0f * save.battleCount));
  if (const Ref<WorldWeather> weather = WorldWeather::Instance())
    save.weatherSystem = weather->weatherSystem;

  if (save.GameOver()) {
    if (save.LostGame()) {
      for (const Shared<HeroDefinition>& hero : save.heroes)
        if (hero && hero->recruited) hero->SetAlive(false);
    } else if (save.WonGame() && Profile::userSave) {
      Profile::userSave->RegisterCampaignWin(save.prefs.difficulty);
    }
  }

  // Appends only heroes that are not listed yet, so those deployed earlier keep their place and no
  // id is added twice.
  for (const PlayerSquadOf& squad : PlayerSquads(island)) {
    const Shared<HeroDefinition> hero = squad.player->HeroRecord();
    if (hero && std::ranges::find(save.deployOrder, hero->id) == save.deployOrder.end())
      save.deployOrder.push_back(hero->id);
  }
}

// Throws if a squad has no hero. Evacuation outranks the level's result: a squad with any state
// but None counts as fled even when the level was won. A hero who is lost gets this level's index
// as deathLevelId and is not recruited.
void LevelLeaver::UpdateHeroStates(Reason reason, Ref<LevelNode> node) {
  const LevelState& level = *node->LevelStateRecord();
  for (const PlayerSquadOf& squad : PlayerSquads(island)) {
    const Shared<HeroDefinition> hero = squad.player->HeroRecord();
    if (!hero) throw std::logic_error(fmt::format("{} has no hero", squad.squad->Name()));
    hero->timesUsedThisTurn += 1;
    IHeroStats& stats = hero->Stats();
    stats.Add(IHeroStats::Counter::IslandsVisited);
    if (squad.player->HasEvacuation() && squad.player->Evacuation() != EvacuationState::None) {
      stats.Add(IHeroStats::Counter::TimesFled);
    } else if (reason == Reason::Won) {
      stats.Add(IHeroStats::Counter::IslandsWon);
    }
    // A hero given up with an abandoned level is dead already, though its squad may still live.
    if (!squad.player->SquadAlive() || !squad.player->HasHeroAgent() || !hero->Alive()) {
      hero->SetAlive(false);
      hero->deathLevelId = level.index;
      continue;
    }
    // Recruitment comes with the first level a hero survives. The flag keeps later visits from
    // adding the same upgrades to the account and counting the hero again.
    if (hero->recruited) continue;
    hero->recruited = true;
    const Shared<HeroDefinition> levelHero = node->GetHeroDefinition();
    for (const HeroDefinition::Slot& upgrade : hero->Upgrades()) {
      if (!upgrade || !upgrade->definition || !Profile::userSave) continue;
      const bool isStarting = upgrade->definition->TypeEnum() == HeroUpgradeTypeEnum::Trait &&
                              level.metaReward && levelHero == hero;
      Profile::userSave->inventory->Add(upgrade->definition, upgrade->level, isStarting);
    }
    Statistic("STAT_RECRUIT");
    if (Profile::campaign) Profile::campaign->stats->heroesRecruited += 1;
    if (Profile::userSave) Profile::userSave->stats->heroesRecruited += 1;
  }
}

// A house is Saved only if the level was won and it still stands, so a loss marks standing houses
// Pillaged too. Records match houses by index and grow on demand. Winning with one of four houses
// destroyed gives three Saved, one Pillaged and a streak of zero.
void LevelLeaver::UpdateHouseStates(LevelState& level, Reason reason) {
  const Ref<Village> village = island->village;
  if (!level.houses) level.houses.emplace();
  std::vector<HouseState>& records = *level.houses;
  bool allSaved = true;
  if (village) {
    for (size_t i = 0; i < village->houses.size(); ++i) {
      const Ref<House>& house = village->houses[i];
      const bool saved = reason == Reason::Won && house && !house->Destroyed();
      allSaved = allSaved && saved;
      if (records.size() <= i) records.resize(i + 1);
      records[i].condition = saved ? HouseState::Condition::Saved : HouseState::Condition::Pillaged;
    }
  }
  const Shared<CampaignSave> active = Profile::campaign;
  if (allSaved) {
    Statistic("STAT_PERFECT_ISLAND");
    // The equality makes the achievement fire as the streak goes from 9 to 10, and not again at
    // 11.
    if (active && ++active->perfectDefenceStreak == 10)
      Achievement("ACHIEVEMENT_PROTECTOR_OF_THE_REALM");
  } else if (active) {
    active->perfectDefenceStreak = 0;
  }
}

// A win opens each connected level that qualifies, a wipe opens none and fleeing at most one; None
// throws. The choice is collected in pendingUnlocks before it is applied, and the list stays on
// the campaign until the next call clears it.
void LevelLeaver::UpdateLevelStates(Ref<LevelNode> node, Reason reason) {
  const Ref<Campaign> campaign = node->GetCampaign();
  campaign->pendingUnlocks.clear();
  campaign->lastPlayedLevel = node;
  const auto canUnlock = [](const Ref<LevelNode>& level) {
    return level && level->LevelStateRecord() && !level->LevelStateRecord()->Unlocked() &&
           !level->IsBehindFrontier();
  };
  switch (reason) {
    case Reason::Won:
      for (const Ref<LevelNode>& level : node->ConnectedLevels())
        if (canUnlock(level)) campaign->pendingUnlocks.push_back(level);
      break;
    case Reason::Wiped:
      break;
    case Reason::Fled: {
      Ref<LevelNode> closest;
      for (const Ref<LevelNode>& level : node->ConnectedLevels()) {
        if (!canUnlock(level)) continue;
        // The lowest stepsFromEnd wins and a tie keeps the first one found: among 5, 3 and 3 the
        // second level is taken.
        if (!closest ||
            level->LevelStateRecord()->stepsFromEnd < closest->LevelStateRecord()->stepsFromEnd)
          closest = level;
      }
      if (closest) campaign->pendingUnlocks.push_back(closest);
      break;
    }
    default:
      throw std::logic_error(fmt::format("unknown reason {}", EnumName(reason)));
  }
  for (const Ref<LevelNode>& level : campaign->pendingUnlocks)
    level->LevelStateRecord()->SetUnlocked(true);
}

void LevelLeaver::CollectItem(Ref<LevelNode> node) {
  const Ref<HeroUpgradeDefinition> item = gameplayManager->endOfLevel->levelItem;
  if (!item) return;
  const Ref<Campaign> campaign = node->GetCampaign();
  campaign->CampaignSave()->inventory.push_back(SerializableHeroUpgrade::Of(item, 0));
  if (Profile::userSave)
    Profile::userSave->inventory->Add(item, 0, node->LevelStateRecord()->metaReward);
  Statistic("STAT_ITEMS");
}

// On Saved, the loop turns former Current levels to Saved before this node becomes Current; in the
// other order it would demote the new checkpoint as well. Each demoted level has its
// behindFrontier object switched to match its new standing.
void LevelLeaver::UpdateCheckpoint(Ref<LevelNode> node) {
  const Checkpoint event = gameplayManager->endOfLevel->checkpointEvent;
  CampaignStats* stats = Profile::campaign ? Profile::campaign->stats.get() : nullptr;
  CampaignStats* account = Profile::userSave ? Profile::userSave->stats.get() : nullptr;
  switch (event) {
    case Checkpoint::None:
      return;
    case Checkpoint::Saved:
      for (const Ref<LevelNode>& level : node->GetCampaign()->levels) {
        if (!level || level->LevelStateRecord()->checkpointState != Checkpoint::Current) continue;
        level->LevelStateRecord()->checkpointState = Checkpoint::Saved;
        if (level->behindFrontier) level->behindFrontier->SetActive(level->IsBehindFrontier());
      }
      node->LevelStateRecord()->checkpointState = Checkpoint::Current;
      if (stats) stats->checkpointsSaved += 1;
      if (account) account->checkpointsSaved += 1;
      return;
    case Checkpoint::Destroyed:
      node->LevelStateRecord()->checkpointState = Checkpoint::Destroyed;
      if (stats) stats->checkpointsLost += 1;
      if (account) account->checkpointsLost += 1;
      return;
    default:
      Log::Error("Invalid Checkpoint event - {}", EnumName(event));
  }
}

// Looks for houses that still stand but were recorded as Pillaged, so a won level gets no soot
// here. It depends on UpdateHouseStates having filled the records and stops at the shorter of the
// two lists.
void LevelLeaver::PaintExtraSoot() {
  const Ref<Village> village = island ? island->village : Ref<Village>();
  const LevelState& level = *island->levelNode->LevelStateRecord();
  if (!village || !level.houses) return;
  for (size_t i = 0; i < village->houses.size() && i < level.houses->size(); ++i) {
    const Ref<House>& house = village->houses[i];
    if (house && !house->Destroyed() &&
        (*level.houses)[i].condition == HouseState::Condition::Pillaged)
      house->PaintSoot();
  }
}

}  // namespace skerwind
