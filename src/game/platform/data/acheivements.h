#pragma once

#include "game/platform/databases/platform_database.h"

/// Answers from the achievement database. An unknown key, or no database, gives nothing.
namespace skerwind::Acheivements {

/// Loads the database, by default "Platform/AchievementData".
void AcheivementSetup(std::string_view databaseLocation = {});

OptionalText AcheivementName(std::string_view key);
OptionalText AcheivementDescription(std::string_view key);
/// -1 for nothing.
int AcheivementPS4Index(std::string_view key);
OptionalText AcheivementSteamAPI(std::string_view key);
OptionalText AcheivementOculusAPI(std::string_view key);
OptionalText AcheivementXboxAPI(std::string_view key);
OptionalText AcheivementGOGAPI(std::string_view key);
/// 0 without a database, but -1 with an empty one.
int AcheivementLargestPS4();
std::vector<std::string> AcheivementKeys();

}  // namespace skerwind::Acheivements
