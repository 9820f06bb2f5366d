/*
 * Free functions that read statistics by key, so callers need not hold the database themselves.
 * `StatisticsSetup` comes first. The two functions that take a callback return nothing, so a
 * caller learns of results only through that callback.
 */
#pragma once

#include "game/platform/databases/platform_statistics_database.h"

/// Answers from the statistics database. An unknown key, or no database, gives nothing, 0 or false.
namespace skerwind::Statistics {

/// Loads the database, by default "Platform/StatisticsData".
void StatisticsSetup(std::string_view databaseLocation = {});

OptionalText StatisticName(std::string_view key);
OptionalText StatisticDescription(std::string_view key);
OptionalText StatisticSteamAPI(std::string_view key);
OptionalText StatisticGOGAPI(std::string_view key);
OptionalText StatisticXboxAPI(std::string_view key);
// Without a database this is FLOAT, not an empty answer.
PlatformStatisticsDatabase::StatsType StatisticsType(std::string_view key);

bool StatisticAchievementLinked(std::string_view key);
OptionalText StatisticAchievementLink(std::string_view key, int index);
float StatisticAchievementUnlockAt(std::string_view key, int index);
OptionalText StatisticAchievementUnlockCheck(std::string_view key, float value, int index);
// Without a database `unlockCall` is never called.
void StatisticAchievementUnlock(std::string_view key, float value,
                                const PlatformStatisticsDatabase::UnlockCall& unlockCall);
void StatisticAchievementUpdate(std::string_view key, float value,
                                const PlatformStatisticsDatabase::UpdateCall& update);

std::vector<std::string> StatisticList();
std::vector<std::string> StatisticAllXbox();
// Nothing without a database, while `StatisticsSaveEstSize` then gives 0.
OptionalText StatisticsSaveFile();
int StatisticsSaveEstSize();

}  // namespace skerwind::Statistics
