/*
 * Turns the asset's list of achievements into a lookup by key and reads single fields from it. The
 * stored list arrives in `serializer`, `OnCreate` moves it into `achievements`, and the getters
 * search there, so they find nothing before `OnCreate` has run.
 */
#include "game/platform/databases/platform_achievement_database.h"

namespace skerwind {

DECLARE(PlatformAchievementDatabase) { declare.Field("_serializer", &Self::serializer); }

void PlatformAchievementDatabase::OnCreate() {
  // `TakeFrom` leaves `serializer` empty, so a tool must call `OnBeforeSerialize` before it writes
  // the asset, or the list would be missing.
  achievements.TakeFrom(serializer, &AchievementInfo::key,
                        "[PUAD] Deserialize: Found multiple of key '{0}' | Skipping new");
}

OptionalText PlatformAchievementDatabase::Name(std::string_view key) const {
  return achievements.Get(key, &AchievementInfo::name);
}

OptionalText PlatformAchievementDatabase::Description(std::string_view key) const {
  return achievements.Get(key, &AchievementInfo::description);
}

int PlatformAchievementDatabase::PS4Index(std::string_view key) const {
  return achievements.Get(key, &AchievementInfo::ps4Index).value_or(kNoIndex);
}

OptionalText PlatformAchievementDatabase::SteamAPI(std::string_view key) const {
  return achievements.Get(key, &AchievementInfo::steamAPI);
}

OptionalText PlatformAchievementDatabase::OculusAPI(std::string_view key) const {
  return achievements.Get(key, &AchievementInfo::oculusAPI);
}

OptionalText PlatformAchievementDatabase::XboxAPI(std::string_view key) const {
  return achievements.Get(key, &AchievementInfo::xboxAPI);
}

OptionalText PlatformAchievementDatabase::GOGAPI(std::string_view key) const {
  return achievements.Get(key, &AchievementInfo::gogAPI);
}

int PlatformAchievementDatabase::LargesPS4() const {
  // Starting at -1 keeps records without an index from counting: -1, 4 and 2 give 4, and records
  // that all hold -1 give -1.
  int largest = kNoIndex;
  for (const auto& achievement : achievements.All()) {
    largest = std::max(largest, achievement->ps4Index);
  }
  return largest;
}

}  // namespace skerwind
