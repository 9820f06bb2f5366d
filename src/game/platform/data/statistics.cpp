/*
 * Passes statistics questions to one shared database, which `StatisticsSetup` loads. Each call
 * tests the reference first, so a call before setup is allowed and gives a fallback value or does
 * nothing.
 */
#include "game/platform/data/statistics.h"

namespace skerwind::Statistics {
namespace {

using Database = PlatformStatisticsDatabase;

Ref<Database> database;

}  // namespace

void StatisticsSetup(std::string_view databaseLocation) {
  database = LoadDatabase<Database>(databaseLocation, "Platform/StatisticsData");
}

OptionalText StatisticName(std::string_view key) {
  return database ? database->Name(key) : std::nullopt;
}

OptionalText StatisticDescription(std::string_view key) {
  return database ? database->Description(key) : std::nullopt;
}

OptionalText StatisticSteamAPI(std::string_view key) {
  return database ? database->SteamAPI(key) : std::nullopt;
}

OptionalText StatisticGOGAPI(std::string_view key) {
  return database ? database->GogAPI(key) : std::nullopt;
}

OptionalText StatisticXboxAPI(std::string_view key) {
  return database ? database->XboxAPI(key) : std::nullopt;
}

// FLOAT is also the answer when there is no database, so it does not prove that the statistic
// exists.
Database::StatsType StatisticsType(std::string_view key) {
  return database ? database->Type(key) : Database::StatsType::FLOAT;
}

bool StatisticAchievementLinked(std::string_view key) {
  return database && database->AchievementLinked(key);
}

OptionalText StatisticAchievementLink(std::string_view key, int index) {
  return database ? database->AchievementLink(key, index) : std::nullopt;
}

// A 0 may just mean that no database is loaded. `StatisticAchievementLinked` is false in that
// case, so ask it first when the difference matters.
float StatisticAchievementUnlockAt(std::string_view key, int index) {
  return database ? database->AchievementUnlock(key, index) : 0;
}

OptionalText StatisticAchievementUnlockCheck(std::string_view key, float value, int index) {
  return database ? database->AchievementUnlockCheck(key, value, index) : std::nullopt;
}

void StatisticAchievementUnlock(std::string_view key, float value,
                                const Database::UnlockCall& unlockCall) {
  // With no database `unlockCall` is not called, and the caller gets no sign of it.
  if (database) database->AchievementUnlock(key, value, unlockCall);
}

void StatisticAchievementUpdate(std::string_view key, float value,
                                const Database::UpdateCall& update) {
  // As with the unlock, a missing database means that `update` is not called.
  if (database) database->AchievementUpdate(key, value, update);
}

std::vector<std::string> StatisticList() {
  return database ? database->Keys() : std::vector<std::string>{};
}

std::vector<std::string> StatisticAllXbox() {
  return database ? database->XboxAPIs() : std::vector<std::string>{};
}

OptionalText StatisticsSaveFile() {
  // The caller gets its own copy of the text, which stays valid after another setup replaces the
  // database.
  return database ? OptionalText(database->SystemStatsStorageLocation) : std::nullopt;
}

int StatisticsSaveEstSize() { return database ? database->EstFileSize() : 0; }

}  // namespace skerwind::Statistics
