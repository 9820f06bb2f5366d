#pragma once

#include "game/platform/databases/platform_database.h"

/// Answers from the presence database. An unknown key, or no database, gives nothing.
namespace skerwind::Presence {

/// Loads the database, by default "Platform/PresenceData".
void PreseneceSetup(std::string_view databaseLocation = {});

/// The text that joins details and status.
OptionalText GetConnecter();

OptionalText GetSteamPresence(std::string_view key);
OptionalText GetPS4Presence(std::string_view key);
OptionalText GetDiscordPresence(std::string_view key);
OptionalText GetXboxPresence(std::string_view key);
OptionalText GetSteamStatus(std::string_view key);
OptionalText GetPS4Status(std::string_view key);
OptionalText GetDiscordStatus(std::string_view key);
OptionalText GetDiscordImage(std::string_view key);
OptionalText GetDiscordImageText(std::string_view key);

}  // namespace skerwind::Presence
