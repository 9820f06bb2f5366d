/*
 * Keeps a list of service labels by region and applies the database found at a given location.
 * Regions are found by a linear search over `Labels`, and an index is simply a position in that
 * list, with `kNone` for a region that isn't there.
 */
#include "game/platform/databases/sony_service_database.h"

#include "game/platform/databases/platform_database.h"

namespace skerwind {

DECLARE(SonyServiceDatabase::PS4StorageInfo) {
  // The reflected name differs from the C++ name, which another struct in this namespace also
  // bears.
  declare.Name("SonyServiceLabels");
  FIELDS(region, Matching2, sessionInvitation, Presence, NpService);
}

DECLARE(SonyServiceDatabase) { FIELDS(onlineEnabled, dynamicUsers, Labels, activeRegion); }

void SonyServiceDatabase::ApplySonyServiceInfo(std::string_view databaseLocation) {
  if (databaseLocation.empty()) databaseLocation = "Platform/SonyService";
  if (const auto database = Assets::Find<SonyServiceDatabase>(databaseLocation)) {
    database->ApplyRegionInfo();
  } else {
    platform::Debug::LogError("[SSD] Failed to load service database | Location: {0}",
                              databaseLocation);
  }
}

int SonyServiceDatabase::GetRegionIndex(std::string_view region) {
  // With two other regions present, a new one is appended and gets index 2; its label numbers stay
  // at `kNone`.
  if (IndexOf(region) == kNone) Labels.push_back({std::string(region)});
  return IndexOf(region);
}

void SonyServiceDatabase::RemoveRegion(std::string_view region) {
  if (const int index = IndexOf(region); index != kNone) Labels.erase(Labels.begin() + index);
}

int SonyServiceDatabase::IndexOf(std::string_view region) const {
  const auto found = std::ranges::find(Labels, region, &PS4StorageInfo::region);
  return found == Labels.end() ? kNone : found - Labels.begin();
}

}  // namespace skerwind
