/*
 * Answers questions about statistics by key: their texts, their service names, their type and the
 * achievements linked to them. The asset stores its records as a plain list, `serializer`;
 * OnCreate takes them from there into the keyed `statistics` that the lookups read, and
 * OnBeforeSerialize puts them back, so lookups depend on OnCreate having run. The achievement
 * queries go through LinksOf, and those with an index through LinkAt as well, so an unknown key or
 * a bad index gives an empty or zero answer.
 */
#include "game/platform/databases/platform_statistics_database.h"

namespace skerwind {
namespace {

constexpr int kEstimatedHeaderBytes = 6;
constexpr int kEstimatedEntryBytes = 6;

}  // namespace

DECLARE(PlatformStatisticsDatabase) {
  declare.Field("_estFileSize", &Self::estFileSize);
  FIELDS(SystemStatsStorageLocation);
  declare.Field("_serializer", &Self::serializer);
}

void PlatformStatisticsDatabase::OnCreate() {
  statistics.TakeFrom(serializer, &StatisticInfo::key,
                      "[PUSD] Deserialize: Found multiple of key '{0}' | Skipping new");
}

void PlatformStatisticsDatabase::OnBeforeSerialize() {
  serializer = statistics.All();
  // Starting from the header size, not from the old value, keeps repeated calls from adding up.
  // Keys "kills" and "wins" give 6 + (6 + 2 * 5) + (6 + 2 * 4) = 36.
  estFileSize = kEstimatedHeaderBytes;
  for (const std::string& key : Keys()) {
    estFileSize += kEstimatedEntryBytes + sizeof(char16_t) * key.size();
  }
}

std::vector<std::string> PlatformStatisticsDatabase::XboxAPIs() const {
  std::vector<std::string> names;
  for (const auto& statistic : statistics.All()) {
    if (!statistic->xboxAPI.empty()) names.push_back(statistic->xboxAPI);
  }
  return names;
}

OptionalText PlatformStatisticsDatabase::Name(std::string_view key) const {
  return statistics.Get(key, &StatisticInfo::name);
}

OptionalText PlatformStatisticsDatabase::Description(std::string_view key) const {
  return statistics.Get(key, &StatisticInfo::description);
}

OptionalText PlatformStatisticsDatabase::SteamAPI(std::string_view key) const {
  return statistics.Get(key, &StatisticInfo::steamAPI);
}

OptionalText PlatformStatisticsDatabase::GogAPI(std::string_view key) const {
  return statistics.Get(key, &StatisticInfo::gogAPI);
}

OptionalText PlatformStatisticsDatabase::XboxAPI(std::string_view key) const {
  return statistics.Get(key, &StatisticInfo::xboxAPI);
}

auto PlatformStatisticsDatabase::Type(std::string_view key) const -> StatsType {
  // An unknown key reads as FLOAT, the same as a record whose type was left at its default.
  return statistics.Get(key, &StatisticInfo::statType).value_or(StatsType::FLOAT);
}

bool PlatformStatisticsDatabase::AchievementLinked(std::string_view key) const {
  const auto statistic = statistics.Find(key);
  return statistic && statistic->AchievementLinked();
}

OptionalText PlatformStatisticsDatabase::AchievementLink(std::string_view key, int index) const {
  const Link* link = LinkAt(key, index);
  return link ? OptionalText(link->achievementKey) : std::nullopt;
}

float PlatformStatisticsDatabase::AchievementUnlock(std::string_view key, int index) const {
  const Link* link = LinkAt(key, index);
  return link ? link->achievementUnlock : 0;
}

OptionalText PlatformStatisticsDatabase::AchievementUnlockCheck(std::string_view key, float value,
                                                                int index) const {
  // For a missing link the goal reads as 0, so a value of 5 passes the comparison, but
  // AchievementLink then finds no link either and the result is still empty.
  return value >= AchievementUnlock(key, index) ? AchievementLink(key, index) : std::nullopt;
}

void PlatformStatisticsDatabase::AchievementUnlock(std::string_view key, float value,
                                                   const UnlockCall& unlockCall) const {
  // Nothing remembers earlier calls: with goals 10, 50 and 100, a value of 50 reports the first
  // two, and reports them again at the next call.
  for (const Link& link : LinksOf(key)) {
    if (value >= link.achievementUnlock) unlockCall(link.achievementKey);
  }
}

void PlatformStatisticsDatabase::AchievementUpdate(std::string_view key, float value,
                                                   const UpdateCall& update) const {
  for (const Link& link : LinksOf(key)) update(link.achievementKey, value, link.achievementUnlock);
}

auto PlatformStatisticsDatabase::LinksOf(std::string_view key) const -> std::span<const Link> {
  const auto statistic = statistics.Find(key);
  // The span views the record's own vector without a copy, so it must not be kept across a change
  // to the records.
  return statistic ? statistic->achievements : std::span<const Link>();
}

auto PlatformStatisticsDatabase::LinkAt(std::string_view key, int index) const -> const Link* {
  const std::span<const Link> links = LinksOf(key);
  // `std::ssize` is signed, so the comparison with `index` is too. With two links, index 1 gives
  // the second, while 2 and -1 give null.
  return index >= 0 && index < std::ssize(links) ? &links[index] : nullptr;
}

}  // namespace skerwind
