#pragma once

#include <span>

#include "engine/core/asset.h"
#include "game/platform/databases/platform_database.h"

namespace skerwind {

/// What each statistic is called, how the services know it, and which achievements it leads to.
class PlatformStatisticsDatabase : public Asset {
 public:
  REFLECT(PlatformStatisticsDatabase, Asset);

  enum class StatsType { FLOAT, INT };

  struct StatisticInfo {
    REFLECT_FIELDS(StatisticInfo, key, name, description, steamAPI, xboxAPI, gogAPI, statType,
                   achievements);

    struct AchievementLink {
      REFLECT_FIELDS(AchievementLink, achievementKey, achievementUnlock);

      std::string achievementKey;
      float achievementUnlock = 0;  ///< The value at which the achievement is reached.
    };

    bool AchievementLinked() const { return !achievements.empty(); }

    std::string key;
    std::string name;
    std::string description;
    std::string steamAPI;
    std::string xboxAPI;
    std::string gogAPI;
    StatsType statType = StatsType::FLOAT;
    std::vector<AchievementLink> achievements;
  };

  using UnlockCall = Action<const std::string& /*achievement*/>;
  using UpdateCall = Action<const std::string& /*achievement*/, float /*value*/, float /*goal*/>;

  /// The file of the local statistics store.
  std::string SystemStatsStorageLocation = "Statistics";

  std::vector<std::string> Keys() const { return statistics.Keys(); }
  /// Of the statistics that have one.
  std::vector<std::string> XboxAPIs() const;
  /// Bytes that the local statistics file takes; -1 when that was never worked out.
  int EstFileSize() const { return estFileSize; }

  using Asset::Name;
  OptionalText Name(std::string_view key) const;
  OptionalText Description(std::string_view key) const;
  OptionalText SteamAPI(std::string_view key) const;
  OptionalText GogAPI(std::string_view key) const;
  OptionalText XboxAPI(std::string_view key) const;
  StatsType Type(std::string_view key) const;

  bool AchievementLinked(std::string_view key) const;
  OptionalText AchievementLink(std::string_view key, int index) const;
  /// The value that the link asks for, or 0.
  float AchievementUnlock(std::string_view key, int index) const;
  /// The link's achievement, if `value` reaches it.
  OptionalText AchievementUnlockCheck(std::string_view key, float value, int index) const;
  /// Calls back for each linked achievement that `value` reaches.
  void AchievementUnlock(std::string_view key, float value, const UnlockCall& unlockCall) const;
  /// Calls back for each linked achievement, reached or not.
  void AchievementUpdate(std::string_view key, float value, const UpdateCall& update) const;

  void OnCreate() override;
  /// Puts the records back in the stored list and estimates the file's size, for a tool that
  /// writes the asset.
  void OnBeforeSerialize();

 private:
  using Link = StatisticInfo::AchievementLink;

  std::span<const Link> LinksOf(std::string_view key) const;
  const Link* LinkAt(std::string_view key, int index) const;

  KeyedRecords<StatisticInfo> statistics;
  int estFileSize = -1;
  KeyedRecords<StatisticInfo>::List serializer;
};

}  // namespace skerwind
