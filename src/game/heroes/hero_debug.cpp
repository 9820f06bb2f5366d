/*
 * Developer operations that change or print heroes of the profile's current campaign. Functions
 * given a hero work on that one, while the campaign-wide ones walk the list from Heroes(), which
 * is empty when no campaign is open, so they then change nothing. The two recruiting functions are
 * also registered as debug settings during static initialisation.
 */
#include "game/heroes/hero_debug.h"

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "game/campaign/level_state.h"
#include "game/devtools/debug_settings.h"
#include "game/heroes/hero_definition.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"

namespace skerwind::HeroDebug {
namespace {

using Counter = IHeroStats::Counter;

const std::vector<Shared<HeroDefinition>>& Heroes() {
  static const std::vector<Shared<HeroDefinition>> none;
  return Profile::campaign ? Profile::campaign->heroes : none;
}

}  // namespace

bool ConsoleAlive(const HeroDefinition& hero) { return hero.Alive(); }

void SetConsoleAlive(HeroDefinition& hero, bool alive) {
  hero.SetAlive(alive);
  // Reviving leaves `deathLevelId` alone, so a hero who dies a second time keeps the level of the
  // first death.
  if (alive || hero.deathLevelId != -1 || !Profile::campaign) return;
  const auto& levels = Profile::campaign->levelStates;
  // Searched from the back: if levels 0, 1 and 3 were played and 3 has no sprite, the hero gets
  // the index of level 1.
  for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
    if ((*level)->playCount != 0 && (*level)->hasSprite) {
      hero.deathLevelId = (*level)->index;
      return;
    }
  }
}

void RandomVikingKills(HeroDefinition& hero) {
  for (int type = 0; type < kVikingTypeCount; ++type) {
    const int kills = Random::Value() > 0.3f ? Random::Range(1, 226) : 0;
    // KilledViking adds to what is there, so repeated calls pile up rather than replace the
    // counts.
    hero.Stats().KilledViking(static_cast<VikingType>(type), kills);
  }
}

void AllRandomKillsAndLosses() {
  for (const Shared<HeroDefinition>& hero : Heroes()) {
    RandomVikingKills(*hero);
    const int lost = Random::Value() < 0.3f ? Random::Range(1, 10) : Random::Range(11, 226);
    IHeroStats& stats = hero->Stats();
    stats.Set(Counter::SoldiersLost, stats.Get(Counter::SoldiersLost) + lost);
  }
}

void RecruitOne() {
  for (const Shared<HeroDefinition>& hero : Heroes()) {
    if (!hero->recruited) {
      hero->recruited = true;
      return;
    }
  }
}

void RecruitAll() {
  for (const Shared<HeroDefinition>& hero : Heroes()) hero->recruited = true;
}

void LogPropertyBank(const HeroDefinition& hero) {
  Log::Info("{}\n{}", hero.DbgName(), hero.propertyBank.GetPrint());
}

}  // namespace skerwind::HeroDebug

namespace skerwind {
namespace {

// The developer's recruits, the first free hero or all of them.
[[maybe_unused]] const bool kDeveloperSettings =
    DebugSettings::Register("Recruit One", "", DebugSettingLocation::Campaign,
                            &HeroDebug::RecruitOne) &&
    DebugSettings::Register("Recruit All", "", DebugSettingLocation::Campaign,
                            &HeroDebug::RecruitAll);

}  // namespace
}  // namespace skerwind
