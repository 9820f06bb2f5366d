#pragma once

#include "engine/core/asset.h"
#include "game/platform/databases/platform_database.h"

namespace skerwind {

/// What each achievement is called, and how the services know it.
class PlatformAchievementDatabase : public Asset {
 public:
  REFLECT(PlatformAchievementDatabase, Asset);

  static constexpr int kNoIndex = -1;

  struct AchievementInfo {
    REFLECT_FIELDS(AchievementInfo, key, name, description, ps4Index, steamAPI, oculusAPI, xboxAPI,
                   gogAPI);

    std::string key;
    std::string name;
    std::string description;
    int ps4Index = kNoIndex;
    std::string steamAPI;
    std::string oculusAPI;
    std::string xboxAPI;
    std::string gogAPI;
  };

  using Asset::Name;
  OptionalText Name(std::string_view key) const;
  OptionalText Description(std::string_view key) const;
  int PS4Index(std::string_view key) const;
  OptionalText SteamAPI(std::string_view key) const;
  OptionalText OculusAPI(std::string_view key) const;
  OptionalText XboxAPI(std::string_view key) const;
  OptionalText GOGAPI(std::string_view key) const;
  int LargesPS4() const;
  std::vector<std::string> AllKeys() const { return achievements.Keys(); }

  void OnCreate() override;
  /// Puts the records back in the stored list, for a tool that writes the asset.
  void OnBeforeSerialize() { serializer = achievements.All(); }

 private:
  KeyedRecords<AchievementInfo> achievements;
  KeyedRecords<AchievementInfo>::List serializer;
};

}  // namespace skerwind
