/*
 * Serves presence texts, status texts and images from three separate tables, each with its own
 * keys. The asset fills the three `serializer` lists, `OnCreate` moves them into the tables, and
 * the getters read one field of one record. `OnBeforeSerialize` goes the other way before the
 * asset is written.
 */
#include "game/platform/databases/platform_presence_database.h"

namespace skerwind {

DECLARE(PlatformPresenceDatabase) {
  FIELDS(StatusConnectionType);
  // These names are what the asset stores, and they differ from the members by the underscore, so
  // renaming a member must not change them.
  declare.Field("_serializerP", &Self::serializerP);
  declare.Field("_serializerS", &Self::serializerS);
  declare.Field("_serializerI", &Self::serializerI);
}

void PlatformPresenceDatabase::OnCreate() {
  // Duplicates are judged within one list: a key may appear once in each of the three, and a
  // repeat in the same list is dropped in favour of the first.
  presence.TakeFrom(serializerP, &Presence::key,
                    "[PUPD] Deserialize Presence: Found multiple of key '{0}' | Skipping new");
  status.TakeFrom(serializerS, &Status::key,
                  "[PUPD] Deserialize: Found multiple of key '{0}' | Skipping new");
  images.TakeFrom(serializerI, &Images::key,
                  "[PUPD] Deserialize Images: Found multiple of key '{0}' | Skipping new");
}

void PlatformPresenceDatabase::OnBeforeSerialize() {
  // The lists share their records with the tables, so a later change to a record shows in both.
  serializerP = presence.All();
  serializerS = status.All();
  serializerI = images.All();
}

OptionalText PlatformPresenceDatabase::GetSteamPresence(std::string_view key) const {
  return presence.Get(key, &Presence::steamLocCode);
}

OptionalText PlatformPresenceDatabase::GetPS4Presence(std::string_view key) const {
  return presence.Get(key, &Presence::ps4LocCode);
}

OptionalText PlatformPresenceDatabase::GetDiscordPresence(std::string_view key) const {
  return presence.Get(key, &Presence::discordLocCode);
}

OptionalText PlatformPresenceDatabase::GetXboxPresence(std::string_view key) const {
  // Xbox has a field only here; `Status` and `Images` hold none for it.
  return presence.Get(key, &Presence::xboxKey);
}

OptionalText PlatformPresenceDatabase::GetSteamStatus(std::string_view key) const {
  return status.Get(key, &Status::steamLocCode);
}

OptionalText PlatformPresenceDatabase::GetPS4Status(std::string_view key) const {
  return status.Get(key, &Status::ps4LocCode);
}

OptionalText PlatformPresenceDatabase::GetDiscordStatus(std::string_view key) const {
  return status.Get(key, &Status::discordLocCode);
}

OptionalText PlatformPresenceDatabase::GetDiscordImage(std::string_view key) const {
  return images.Get(key, &Images::discordCode);
}

OptionalText PlatformPresenceDatabase::GetDiscordImageText(std::string_view key) const {
  return images.Get(key, &Images::discordTextCode);
}

}  // namespace skerwind
