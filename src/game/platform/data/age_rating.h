#pragma once

#include "game/platform/databases/platform_database.h"

/// Answers from the age-rating database, by board. An unknown board, or no database, gives nothing.
namespace skerwind::AgeRating {

/// Loads the database, by default "Platform/AgeRatingData".
void AgeRatingSetup(std::string_view databaseLocation = {});

OptionalText AgeNone(std::string_view key);
OptionalText AgeSteam(std::string_view key);
OptionalText AgeOculus(std::string_view key);
OptionalText AgePS4(std::string_view key);
bool AgePS4Active(std::string_view key);
std::vector<std::string> AgeKeys();

}  // namespace skerwind::AgeRating
