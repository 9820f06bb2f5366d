/*
 * Keeps the player's lasting record complete after a restore: missing parts are created, and
 * difficulties outside the game's range are refused.
 */
#include "game/profile/records/user_save.h"

namespace skerwind {

DECLARE(UserSave) {
  declare.StoredAs("Vavuvo.DarovAzizudu.ProfileInternals.UserSave");
  FIELDS(savedPlayTime, campaignCount, stats, campaignPrefs, completionCounts, maxDifficulty,
         inventory);
  declare.BeforeSave(&Self::PreSave);
  declare.AfterRestore(&Self::PostLoad);
}

void UserSave::RegisterCampaignWin(Difficulty difficulty) { ++completionCounts[difficulty]; }

int UserSave::CompletionCount(Difficulty difficulty) const {
  // Looks before reading, because `at` throws for a difficulty that was never won.
  return completionCounts.contains(difficulty) ? completionCounts.at(difficulty) : 0;
}

void UserSave::FixUpMaxDifficulty() {
  if (maxDifficulty != Difficulty::None) return;
  // One win on Hard or VeryHard earns VeryHard; wins on lower difficulties alone give Hard.
  const int hardWins = CompletionCount(Difficulty::Hard) + CompletionCount(Difficulty::VeryHard);
  maxDifficulty = hardWins >= 1 ? Difficulty::VeryHard : Difficulty::Hard;
}

void UserSave::PostCreate(const std::string&) { Fail("the user's record has a fixed name"); }

void UserSave::PostLoad() {
  loadTime = Time::UnscaledNow();
  if (campaignPrefs.difficulty == Difficulty::None) campaignPrefs.difficulty = Difficulty::Normal;
  // Difficulties pick the settings that a campaign is generated with.
  for (const Difficulty difficulty : {campaignPrefs.difficulty, maxDifficulty}) {
    // None is let through for maxDifficulty, as FixUpMaxDifficulty replaces it later.
    if (difficulty < Difficulty::None || difficulty > Difficulty::VeryHard) {
      Fail("the user's record names the difficulty {}", static_cast<int>(difficulty));
    }
  }
  if (!stats) stats = std::make_shared<CampaignStats>();
  // A restored record may lack the table of kills by kind, which CampaignStats' own PostLoad
  // leaves absent.
  stats->InitVikingTypesKilled();
  if (!inventory) inventory = std::make_shared<MetaInventory>();
}

}  // namespace skerwind
