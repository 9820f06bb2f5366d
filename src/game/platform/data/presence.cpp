/*
 * Answers presence questions from one shared database that `PreseneceSetup` loads. The keyed
 * getters name a query of the database and leave the check for a missing one to `Ask`.
 * `GetConnecter` takes no key and makes that check itself.
 */
#include "game/platform/data/presence.h"

#include "game/platform/databases/platform_presence_database.h"

namespace skerwind::Presence {
namespace {

using Database = PlatformPresenceDatabase;

Ref<Database> database;

// Takes the query as a pointer to a const member function, so a getter only has to name it. The
// reference is tested before the pointer is applied to it.
OptionalText Ask(OptionalText (Database::*query)(std::string_view) const, std::string_view key) {
  return database ? ((*database).*query)(key) : std::nullopt;
}

}  // namespace

void PreseneceSetup(std::string_view databaseLocation) {
  database = LoadDatabase<Database>(databaseLocation, "Platform/PresenceData");
}

OptionalText GetConnecter() {
  // The explicit `OptionalText` is needed because a plain string and `std::nullopt` have no common
  // type.
  return database ? OptionalText(database->StatusConnectionType) : std::nullopt;
}

OptionalText GetSteamPresence(std::string_view key) {
  return Ask(&Database::GetSteamPresence, key);
}

OptionalText GetPS4Presence(std::string_view key) { return Ask(&Database::GetPS4Presence, key); }

OptionalText GetDiscordPresence(std::string_view key) {
  return Ask(&Database::GetDiscordPresence, key);
}

OptionalText GetXboxPresence(std::string_view key) { return Ask(&Database::GetXboxPresence, key); }

OptionalText GetSteamStatus(std::string_view key) { return Ask(&Database::GetSteamStatus, key); }

OptionalText GetPS4Status(std::string_view key) { return Ask(&Database::GetPS4Status, key); }

OptionalText GetDiscordStatus(std::string_view key) {
  return Ask(&Database::GetDiscordStatus, key);
}

OptionalText GetDiscordImage(std::string_view key) { return Ask(&Database::GetDiscordImage, key); }

OptionalText GetDiscordImageText(std::string_view key) {
  return Ask(&Database::GetDiscordImageText, key);
}

}  // namespace skerwind::Presence
