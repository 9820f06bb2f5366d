/*
 * Keeps one achievement database for the whole program and forwards each lookup to it.
 * `AcheivementSetup` fills the shared reference; until it has found an asset, the lookups fall
 * back to an empty answer instead of failing.
 */
#include "game/platform/data/acheivements.h"

#include "game/platform/databases/platform_achievement_database.h"

namespace skerwind::Acheivements {
namespace {

Ref<PlatformAchievementDatabase> database;

}  // namespace

void AcheivementSetup(std::string_view databaseLocation) {
  // The assignment replaces any earlier database, so a second setup that finds no asset leaves the
  // lookups without one.
  database =
      LoadDatabase<PlatformAchievementDatabase>(databaseLocation, "Platform/AchievementData");
}

OptionalText AcheivementName(std::string_view key) {
  return database ? database->Name(key) : std::nullopt;
}

OptionalText AcheivementDescription(std::string_view key) {
  return database ? database->Description(key) : std::nullopt;
}

int AcheivementPS4Index(std::string_view key) {
  // The fallback is the value that an unknown key gives, so callers need to test for -1 alone.
  return database ? database->PS4Index(key) : PlatformAchievementDatabase::kNoIndex;
}

OptionalText AcheivementSteamAPI(std::string_view key) {
  return database ? database->SteamAPI(key) : std::nullopt;
}

OptionalText AcheivementOculusAPI(std::string_view key) {
  return database ? database->OculusAPI(key) : std::nullopt;
}

OptionalText AcheivementXboxAPI(std::string_view key) {
  return database ? database->XboxAPI(key) : std::nullopt;
}

OptionalText AcheivementGOGAPI(std::string_view key) {
  return database ? database->GOGAPI(key) : std::nullopt;
}

int AcheivementLargestPS4() { return database ? database->LargesPS4() : 0; }

std::vector<std::string> AcheivementKeys() {
  return database ? database->AllKeys() : std::vector<std::string>{};
}

}  // namespace skerwind::Acheivements
