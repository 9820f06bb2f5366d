/*
 * Keeps one campaign's record: moves it from turn to turn, measures progress along the map, and
 * repairs or refuses what is read from a save. Before a save, PreSave stamps the time and banks
 * the play time. After a restore, PostLoad first checks version, level indexes and times, and only
 * then fills in what older saves lack. NextTurn and FractionComplete build on this: one needs
 * oldDeployOrder to be there, the other follows the levels' links by index.
 */
#include "game/profile/records/campaign_save.h"

#include "engine/math/random.h"
#include "game/campaigngen/map/campaign_loops.h"

namespace skerwind {
namespace {

constexpr float kFirstWeatherChange = 0.1f;  // In days.
constexpr float kEarliestTurnHour = 6.5f;
constexpr float kLatestTurnHour = 14;
/// Leaving the first island shows as progress, although it lies at the very start.
constexpr float kFirstStepFraction = 0.02f;

}  // namespace

DECLARE(CampaignSave) {
  declare.StoredAs("Vavuvo.DarovAzizudu.ProfileInternals.CampaignSave");
  FIELDS(serializedVersion, seed, levelStates, heroes, inventory, lastPlayedLevelIdx,
         vikingFrontierPosition, turnCount, battleCount, battlesWon, coinBank, hasAnyCheckpoints,
         levelAtlas, paintAtlas, savedPlayTime, saveTimeStamp, deployOrder, oldDeployOrder,
         vikingsSeen, weatherSystem, turnStartDay, day, gameOverReason, stats, prefs, hasCheckpoint,
         perfectDefenceStreak, year);
  declare.Field("_fileName", &Self::fileName);
  declare.BeforeSave(&Self::PreSave);
  declare.AfterRestore(&Self::PostLoad);
}

std::string CampaignSave::FileNameGen(int slot) { return fmt::format("campaign-{}", slot); }

// The first weather key lies at the campaign's first day, 0.45, and the second at 0.55, so the
// keys run forwards as CheckTimes demands.
CampaignSave::CampaignSave()
    : weatherSystem(kFirstDay, {.time = kFirstDay}, {.time = kFirstDay + kFirstWeatherChange}) {}

void CampaignSave::Saw(VikingType type) {
  if (!HasEverSeen(type)) vikingsSeen.push_back(type);
}

bool CampaignSave::HasEverSeen(VikingType type) const {
  return std::ranges::any_of(vikingsSeen, [&](const auto& seen) { return seen.value == type; });
}

bool CampaignSave::LostGame() const {
  return gameOverReason == GameOverReason::AllDead ||
         gameOverReason == GameOverReason::VikingFrontier ||
         gameOverReason == GameOverReason::NoLevels;
}

int CampaignSave::GetNumHeroesAvailableThisTurn() const {
  return std::ranges::count_if(heroes, &HeroDefinition::AvailableThisTurn);
}

int CampaignSave::GetNumAvailableHeroes() const {
  return std::ranges::count_if(heroes, &HeroDefinition::Available);
}

Shared<HeroDefinition> CampaignSave::TryGetHeroDefinition(int heroId) const {
  const auto found = std::ranges::find(heroes, heroId, &HeroDefinition::id);
  return found == heroes.end() ? nullptr : *found;
}

float CampaignSave::GetLevelFraction(const LevelState& level) {
  return static_cast<float>(level.stepsFromStart) / (level.stepsFromStart + level.stepsFromEnd);
}

float CampaignSave::FractionComplete() const {
  float fraction = levelStates.size() > 1 && levelStates[1]->Unlocked() ? kFirstStepFraction : 0;
  for (const Shared<LevelState>& level : levelStates) {
    if (!level->Unlocked() || level->playCount == 0) continue;
    const bool leadsOn = std::ranges::any_of(level->connections, [&](int index) {
      const LevelState& next = *levelStates.at(index);
      return next.Unlocked() && next.stepsFromEnd < level->stepsFromEnd;
    });
    if (leadsOn) fraction = std::max(fraction, GetLevelFraction(*level));
  }
  return Clamp01(fraction);
}

void CampaignSave::NextTurn() {
  ++vikingFrontierPosition;
  ++turnCount;
  battleCount = battlesWon = 0;

  // Rounding up reaches the next whole day before an hour is chosen: 3.45 becomes 4, and the turn
  // then starts between 6:30 and 14:00.
  day = std::ceil(day.value);
  day.SetHour(Random::Range(kEarliestTurnHour, kLatestTurnHour));
  turnStartDay = day;

  for (const Shared<HeroDefinition>& hero : heroes) hero->timesUsedThisTurn = 0;
  // This turn's heroes come first and the earlier order follows without repeats: {3} deployed
  // after {1, 3, 2} gives {3, 1, 2}. That becomes the old order, and deployOrder is left empty for
  // the new turn.
  for (const int id : oldDeployOrder.value()) {
    if (std::ranges::count(deployOrder, id) == 0) deployOrder.push_back(id);
  }
  oldDeployOrder = std::exchange(deployOrder, {});
}

void CampaignSave::ApplyLevelStatesToCheckpoint(const std::map<int, int>& knownSeeds) {
  for (int index = 0; index < std::ssize(levelStates); ++index) {
    const auto known = knownSeeds.find(index);
    LevelState& level = *levelStates[index];
    if (known != knownSeeds.end() && !level.goodSeed) level.seed = known->second;
  }
}

void CampaignSave::Unload() {
  if (levelAtlas) levelAtlas->Unload();
  if (paintAtlas) paintAtlas->Unload();
}

void CampaignSave::PostCreate(const std::string&) { Fail("a campaign is named by its slot"); }
std::string CampaignSave::FileName() const { Fail("a campaign is named by its slot"); }

void CampaignSave::PreSave() {
  saveTimeStamp = DateTime::UtcNow();
  // Also moves loadTime up to now, so that a second save does not add the same seconds again.
  BankPlayTime(savedPlayTime, loadTime);
}

void CampaignSave::PostLoad() {
  loadTime = Time::UnscaledNow();
  if (serializedVersion != expectedVersion) Fail("Deliberately trashing campaign save");
  CheckIndexes();
  CheckTimes();

  if (!stats) {
    Log::Info("creating campaign stats");
    stats = std::make_shared<CampaignStats>();
  }
  if (!oldDeployOrder) RebuildDeployOrder();
  if (prefs.difficulty == Difficulty::None) prefs.difficulty = Difficulty::Hard;
  if (prefs.difficulty < Difficulty::Easy || prefs.difficulty > Difficulty::VeryHard) {
    Fail("the campaign's difficulty {} is none of the game's", static_cast<int>(prefs.difficulty));
  }
  for (const Shared<HeroDefinition>& hero : heroes) {
    // Emptying the purse keeps a later load from banking the same coins twice. The purse of a hero
    // who is not available is emptied without being banked.
    const int purse = std::exchange(hero->coins, 0);
    if (hero->Available()) coinBank += purse;
  }
}

void CampaignSave::CheckIndexes() const {
  const auto checkLevel = [&](int index) {
    if (index < 0 || index >= std::ssize(levelStates)) Fail("there is no level {}", index);
  };
  if (!levelStates.empty()) checkLevel(lastPlayedLevelIdx);
  for (int i = 0; i < std::ssize(levelStates); ++i) {
    const Shared<LevelState>& level = levelStates[i];
    // The map is built in list order and the checkpoints find their levels by index.
    if (level->index != i) Fail("level {} is stored as level {}", i, level->index);
    std::ranges::for_each(level->connections, checkLevel);
  }
  // The map is traced along the links, and its border runs from the start to the end.
  CampaignLoops::CheckOuterBoundary(levelStates);
}

void CampaignSave::CheckTimes() const {
  const auto check = [](std::string_view what, float days) {
    // The test for finite numbers is needed too, since NaN passes both comparisons.
    if (!std::isfinite(days) || days < 0 || days > kMaxDays) {
      Fail("the campaign's {} {} is no time a campaign reaches", what, days);
    }
  };
  check("day", day);
  check("turn's first day", turnStartDay);
  check("weather time", weatherSystem.time);
  check("first weather key", weatherSystem.key0.time);
  check("second weather key", weatherSystem.key1.time);
  if (weatherSystem.key1.time < weatherSystem.key0.time) {
    Fail("the campaign's weather keys run backwards, from {} to {}", weatherSystem.key0.time,
         weatherSystem.key1.time);
  }
}

// Takes the heroes who are available, but not for this turn, as those already deployed, and lists
// them in the order of `heroes`. The old order becomes empty rather than absent, because NextTurn
// throws without one.
void CampaignSave::RebuildDeployOrder() {
  oldDeployOrder.emplace();
  deployOrder.clear();
  for (const Shared<HeroDefinition>& hero : heroes) {
    if (hero->Available() && !hero->AvailableThisTurn()) deployOrder.push_back(hero->id);
  }
}

}  // namespace skerwind
