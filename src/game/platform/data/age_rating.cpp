/*
 * Holds the age-rating database behind free functions, each of which checks the reference before
 * it uses the database. `AgeRatingSetup` has to run first, or they all answer empty or false.
 */
#include "game/platform/data/age_rating.h"

#include "game/platform/databases/platform_age_rating_database.h"

namespace skerwind::AgeRating {
namespace {

Ref<PlatformAgeRatingDatabase> database;

}  // namespace

void AgeRatingSetup(std::string_view databaseLocation) {
  database = LoadDatabase<PlatformAgeRatingDatabase>(databaseLocation, "Platform/AgeRatingData");
}

OptionalText AgeNone(std::string_view key) {
  return database ? database->AgeNone(key) : std::nullopt;
}

OptionalText AgeSteam(std::string_view key) {
  return database ? database->AgeSteam(key) : std::nullopt;
}

OptionalText AgeOculus(std::string_view key) {
  return database ? database->AgeOculus(key) : std::nullopt;
}

OptionalText AgePS4(std::string_view key) {
  return database ? database->AgePS4(key) : std::nullopt;
}

// False has several meanings here: no database, an unknown board, or a board that is not marked
// active.
bool AgePS4Active(std::string_view key) { return database && database->AgePS4Active(key); }

std::vector<std::string> AgeKeys() {
  return database ? database->Keys() : std::vector<std::string>{};
}

}  // namespace skerwind::AgeRating
