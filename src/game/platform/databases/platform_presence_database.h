#pragma once

#include "engine/core/asset.h"
#include "game/platform/databases/platform_database.h"

namespace skerwind {

/// The texts and pictures by which services show friends what the player is doing.
class PlatformPresenceDatabase : public Asset {
 public:
  REFLECT(PlatformPresenceDatabase, Asset);

  struct Presence {
    REFLECT_FIELDS(Presence, key, steamLocCode, discordLocCode, ps4LocCode, xboxKey);

    std::string key;
    std::string steamLocCode;
    std::string discordLocCode;
    std::string ps4LocCode;
    std::string xboxKey;
  };

  struct Status {
    REFLECT_FIELDS(Status, key, steamLocCode, discordLocCode, ps4LocCode);

    std::string key;
    std::string steamLocCode;
    std::string discordLocCode;
    std::string ps4LocCode;
  };

  struct Images {
    REFLECT_FIELDS(Images, key, discordCode, discordTextCode);

    std::string key;
    std::string discordCode;
    std::string discordTextCode;
  };

  /// Joins a details text and a status text.
  std::string StatusConnectionType = ": ";

  OptionalText GetSteamPresence(std::string_view key) const;
  OptionalText GetPS4Presence(std::string_view key) const;
  OptionalText GetDiscordPresence(std::string_view key) const;
  OptionalText GetXboxPresence(std::string_view key) const;
  OptionalText GetSteamStatus(std::string_view key) const;
  OptionalText GetPS4Status(std::string_view key) const;
  OptionalText GetDiscordStatus(std::string_view key) const;
  OptionalText GetDiscordImage(std::string_view key) const;
  OptionalText GetDiscordImageText(std::string_view key) const;

  void OnCreate() override;
  /// Puts the records back in the stored lists, for a tool that writes the asset.
  void OnBeforeSerialize();

 private:
  KeyedRecords<Presence> presence;
  KeyedRecords<Status> status;
  KeyedRecords<Images> images;
  KeyedRecords<Presence>::List serializerP;
  KeyedRecords<Status>::List serializerS;
  KeyedRecords<Images>::List serializerI;
};

}  // namespace skerwind
