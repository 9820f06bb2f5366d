/*
 * Watches a running level for its end and carries that end out. IslandWinConditions compares the
 * squads and agents of both sides each frame and calls one of three entry points on EndOfLevel,
 * all of which lead into ProcessEOL. There the reason, the reward item and the checkpoint are
 * settled in a fixed order, with events before and after, and then the manager's state tree is
 * switched. The two components meet only through the manager that is handed to them in OnAwake,
 * and both take their island in OnSetup and drop it in OnWipe.
 */
#include "game/gameflow/level/end_of_level.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/campaign/campaign.h"
#include "game/campaign/checkpoint_house.h"
#include "game/campaign/level_node.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/states/state.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/profile/records/campaign_save.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/squads/raiders/raid/raid.h"
#include "game/units/agent.h"
#include "game/world/environment/world_weather.h"

namespace skerwind {

DECLARE(EndOfLevel) {}
DECLARE(IslandWinConditions) {}

namespace {

/// The player's side of a squad; a squad of the player's faction must be one.
const IPlayerSquad& PlayerSquad(const Ref<Squad>& squad) {
  // A pointer cast gives null for a wrong type, which the next line turns into an error naming the
  // squad. Callers must rule out a null squad first, since building that message reads its name.
  const auto* player = dynamic_cast<const IPlayerSquad*>(squad.Get());
  if (!player) throw std::logic_error(fmt::format("{} is no player squad", squad->Name()));
  return *player;
}

void Unlock(std::string_view achievement) {
  if (BasePlatformManager* platform = BasePlatformManager::Instance())
    platform->UnlockAchievement(achievement);
}

}  // namespace

void EndOfLevel::OnAwake(Ref<IslandGameplayManager> levelManager) { manager = levelManager; }

void EndOfLevel::OnSetup(Ref<Island> island) {
  currentIsland = island;
  reason = Reason::None;
  gameOverReason = GameOverReason::None;
  const Ref<LevelNode> node = island ? island->levelNode : Ref<LevelNode>();
  levelItem = node && node->HasItem() ? node->Item() : Ref<HeroUpgradeDefinition>();
  // A node without a state record, or with its checkpoint in another state, starts as None, and
  // GiveUpRewards then keeps it None.
  checkpointEvent =
      node && node->LevelStateRecord() &&
              node->LevelStateRecord()->checkpointState == LevelState::CheckpointState::Available
          ? LevelState::CheckpointState::Available
          : LevelState::CheckpointState::None;
}

void EndOfLevel::OnWipe(Ref<Island>) { currentIsland = {}; }

// The order matters to listeners: preProcess still sees levelItem and an Available checkpoint as
// OnSetup left them, while postProcess sees what GiveUpRewards made of them. The reason is set
// first, so it can be read throughout.
void EndOfLevel::ProcessEOL(Reason why) {
  const Ref<Island> island = currentIsland;
  reason = why;
  if (island && island->english) {
    int heroes = 0;
    for (const Ref<Squad>& squad : island->english->allSquads)
      if (squad && PlayerSquad(squad).HasHeroAgent()) ++heroes;
    Log::Info("The level ends {}: {} squads, {} heroes, {} agents", EnumName(why),
              island->english->allSquads.size(), heroes, island->english->agents.size());
  }
  const Ref<Village> village = island ? island->village : Ref<Village>();
  if (village) {
    for (const Ref<House>& house : village->houses) {
      if (!house) continue;
      // Done before GiveUpRewards asks whether the church's house is destroyed.
      house->SetInvulnerable();
      if (why != Reason::Won) house->SetSuppressAudio(true);
    }
  }
  if (island) {
    for (const Ref<Faction>& faction : {island->english, island->vikings}) {
      if (!faction) continue;
      // Walks a copy, so that a squad leaving allSquads during LevelEnded cannot invalidate the
      // loop.
      for (const Ref<Squad>& squad : std::vector<Ref<Squad>>(faction->allSquads))
        if (squad) squad->LevelEnded(static_cast<int>(why));
    }
  }
  preProcess(island, why);

  const Ref<LevelNode> node = island ? island->levelNode : Ref<LevelNode>();
  if (why == Reason::Won && node && node->IsEnd()) gameOverReason = GameOverReason::Won;

  GiveUpRewards(why);

  const Ref<Campaign> campaign = node ? node->GetCampaign() : Ref<Campaign>();
  const Shared<CampaignSave> save = campaign ? campaign->CampaignSave() : Shared<CampaignSave>();
  if (why == Reason::Won && save) {
    // An exact match, not a minimum: a count of 3 at this point does not ask for the unlock.
    if (save->battlesWon == 2) Unlock("ACHIEVEMENT_SPLIT_THE_PARTY");
    if (const Ref<WorldWeather> weather = WorldWeather::Instance()) {
      if (weather->hasBeenNightOnIsland) Unlock("ACHIEVEMENT_NIGHTWATCH");
      if (weather->hasSnowedOnIsland) Unlock("ACHIEVEMENT_COLD_STEEL");
    }
  }
  if (gameOverReason == GameOverReason::Won) {
    Unlock("ACHIEVEMENT_A_NEW_HOME");
    if (save && (save->prefs.difficulty == Difficulty::Hard ||
                 save->prefs.difficulty == Difficulty::VeryHard)) {
      // Starts true and can only fall. One hero who is null, not recruited or dead is enough to
      // lose it, and so is one squad on the island that is null or no longer alive.
      bool folkHero = true;
      for (const Shared<HeroDefinition>& hero : save->heroes)
        folkHero = folkHero && hero && hero->recruited && hero->Alive();
      if (island && island->english) {
        for (const Ref<Squad>& squad : island->english->allSquads)
          folkHero = folkHero && squad && PlayerSquad(squad).SquadAlive();
      }
      if (folkHero) Unlock("ACHIEVEMENT_FOLK_HERO");
    }
    // The victory screen is the state that the final island's end switches on.
    if (manager && manager->states && manager->states->gameWon)
      manager->states->gameWon->SetActive(true);
    // Winning the final island ends here: postProcess is not raised and the ordinary EndOfLevel
    // state stays untouched.
    return;
  }
  postProcess(island);
  if (manager && manager->states && manager->states->EndOfLevel)
    manager->states->EndOfLevel->SetActive(true);
}

void EndOfLevel::GiveUpRewards(Reason why) {
  if (why == Reason::Won) {
    lostLevelItem = {};
  } else {
    // Fleeing costs the item just as being wiped out does. It is moved to lostLevelItem, so that
    // what was lost can still be told.
    lostLevelItem = levelItem;
    levelItem = {};
  }
  using Checkpoint = LevelState::CheckpointState;
  const Ref<Village> village = currentIsland ? currentIsland->village : Ref<Village>();
  const Ref<CheckpointHouse> church = village ? village->checkpointHouse : Ref<CheckpointHouse>();
  // Only a win with the church's house standing gives Saved. Fleeing while it still stands gives
  // Destroyed, and a level without a church gives None.
  if (checkpointEvent == Checkpoint::Available && church && church->house) {
    checkpointEvent = why == Reason::Won && !church->house->Destroyed() ? Checkpoint::Saved
                                                                        : Checkpoint::Destroyed;
  } else {
    checkpointEvent = Checkpoint::None;
  }
}

void IslandWinConditions::OnAwake(Ref<IslandGameplayManager> levelManager) {
  manager = levelManager;
  // Read once, so the manager must have found its state tree before it calls the awake hooks.
  // Without a running state, Update never tests anything.
  runningState = manager && manager->states ? manager->states->running : Ref<State>();
}

void IslandWinConditions::OnSetup(Ref<Island> level) {
  island = level;
  tally = {};
  calmSince = Time::Now();
}

void IslandWinConditions::OnWipe(Ref<Island>) { island = {}; }

void IslandWinConditions::Update() {
  if (!runningState || !runningState->sceneObject->IsActiveInHierarchy() || !island) return;
  const Ref<EndOfLevel> end = manager ? manager->endOfLevel : Ref<EndOfLevel>();
  if (!end) return;
  // The order decides the outcome. With no hero agents left the evacuation test would be true as
  // well, so the wipe is tested first to keep a defeat from counting as a flight. A confirmed
  // evacuation in turn goes before a beaten raid.
  if (AllHeroesDead()) {
    end->AllEnglishKilled();
  } else if (AllEnglishDeadOrEvac(EvacuationState::Confirmed)) {
    end->Evacuated();
  } else if (AllEnemiesDefeated() && !AllEnglishDeadOrEvac(EvacuationState::Departed)) {
    end->AllVikingsKilled();
  } else {
    WatchForStandOff();
  }
}

// Needs a current island, which Update checks before it gets here.
IslandWinConditions::Tally IslandWinConditions::Count() const {
  Tally count;
  if (island->english) count.english = island->english->agents.size();
  if (island->vikings) count.vikings = island->vikings->agents.size();
  if (island->village) {
    for (const Ref<House>& house : island->village->houses) {
      if (!house) continue;
      count.burning += house->IsBurning() ? 1 : 0;
      count.destroyed += house->Destroyed() ? 1 : 0;
    }
  }
  return count;
}

void IslandWinConditions::WatchForStandOff() {
  const bool spawned = !island->raid || island->raid->AllWavesSpawned();
  const Tally now = Count();
  // Until the last wave has spawned the clock restarts every frame. After that any difference
  // restarts it, even a fire going out. If the last raider to fall does so at 300 s, the rest
  // withdraw at 420 s at the earliest.
  if (!spawned || now != tally) {
    tally = now;
    calmSince = Time::Now();
    return;
  }
  if (Time::Now() - calmSince < standOffSeconds || !island->vikings) return;
  Log::Info("The raiders left ({}) withdraw: nothing has fallen for {} seconds", now.vikings,
            standOffSeconds);
  // Gone from the island by the next frame, whose check then finds the raid beaten.
  for (const Ref<Agent>& agent : std::vector<Ref<Agent>>(island->vikings->agents))
    if (agent && agent->squad) agent->KillImmediate();
  // Restarted so that, should any raiders remain, another full wait passes before the next try.
  calmSince = Time::Now();
}

float IslandWinConditions::CalmSeconds() const { return Time::Now() - calmSince; }

bool IslandWinConditions::AllHeroesDead() const {
  const Ref<Faction> english = island ? island->english : Ref<Faction>();
  // No faction or no agents at all counts as a defeat. Otherwise a single squad with a hero agent
  // keeps the level going, while ordinary soldiers without one do not.
  if (!english || english->agents.empty()) return true;
  for (const Ref<Squad>& squad : english->allSquads)
    if (squad && PlayerSquad(squad).HasHeroAgent()) return false;
  return true;
}

// States are compared by their order in the enumeration, so anything at or past minState counts as
// reached. Squads without a hero agent are passed over.
bool IslandWinConditions::AllEnglishDeadOrEvac(EvacuationState minState) const {
  const Ref<Faction> english = island ? island->english : Ref<Faction>();
  if (!english) return true;
  for (const Ref<Squad>& squad : english->allSquads) {
    if (!squad) continue;
    const IPlayerSquad& player = PlayerSquad(squad);
    if (player.HasHeroAgent() && player.HasEvacuation() && player.Evacuation() < minState)
      return false;
  }
  return true;
}

bool IslandWinConditions::AllEnemiesDefeated() const {
  if (!island) return false;
  // A raid without waves counts as fully spawned.
  const bool spawned = !island->raid || island->raid->AllWavesSpawned();
  // An empty shore between waves is no win, because every wave must have spawned first. A missing
  // raider side counts as beaten.
  return spawned && (!island->vikings || island->vikings->agents.empty());
}

}  // namespace skerwind
