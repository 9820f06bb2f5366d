#pragma once

#include "engine/math/ordered_map.h"
#include "game/campaign/campaign_prefs.h"
#include "game/profile/records/campaign_stats.h"
#include "game/profile/records/meta_inventory.h"
#include "game/profile/records/play_clock.h"
#include "game/profile/records/save_game_object.h"

namespace skerwind {

/// What the player keeps from one campaign to the next.
class UserSave : public ISaveGameObject {
 public:
  REFLECT(UserSave);

  static constexpr const char* defaultFileName = "user";

  int TimeSinceLoad() const { return WholeSecondsSince(loadTime); }
  int PlayTime() const { return savedPlayTime + TimeSinceLoad(); }

  void RegisterCampaignWin(Difficulty difficulty);
  int CompletionCount(Difficulty difficulty) const;
  /// Gives a record from before `maxDifficulty` the one that its wins have earned.
  void FixUpMaxDifficulty();

  /// Throws.
  void PostCreate(const std::string& name) override;
  std::string FileName() const override { return defaultFileName; }

  int savedPlayTime = 0;  ///< In seconds.
  int campaignCount = 0;  ///< Campaigns started.
  Shared<CampaignStats> stats = std::make_shared<CampaignStats>();
  CampaignPrefs campaignPrefs{Difficulty::Normal};  ///< As last chosen.
  OrderedMap<Difficulty, int> completionCounts;
  Difficulty maxDifficulty = Difficulty::Hard;  ///< The highest on offer.
  Shared<MetaInventory> inventory = std::make_shared<MetaInventory>();
  float loadTime = Time::UnscaledNow();

 private:
  void PreSave() { BankPlayTime(savedPlayTime, loadTime); }
  void PostLoad();
};

}  // namespace skerwind
