#pragma once

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "game/prelude.h"

namespace skerwind {

/// The console's network services, by region.
class SonyServiceDatabase : public Asset {
 public:
  REFLECT(SonyServiceDatabase, Asset);

  static constexpr int kNone = -1;

  /// One region's service label numbers.
  struct PS4StorageInfo {
    REFLECT(PS4StorageInfo);

    std::string region;
    int Matching2 = kNone;
    int sessionInvitation = kNone;
    int Presence = kNone;
    int NpService = kNone;
  };

  bool onlineEnabled = true;
  bool dynamicUsers = true;
  std::vector<PS4StorageInfo> Labels;
  int activeRegion = kNone;  ///< An index into `Labels`.

  /// Loads the asset (by default "Platform/SonyService"), and logs an error if there is none.
  static void ApplySonyServiceInfo(std::string_view databaseLocation = {});

  void ActivatePS4(std::string_view region) { activeRegion = IndexOf(region); }
  /// Adds the region if it is new.
  int GetRegionIndex(std::string_view region);
  void RemoveRegion(std::string_view region);
  /// Off the console there is no service to hand the labels to.
  void ApplyRegionInfo() const {}

 private:
  int IndexOf(std::string_view region) const;
};

}  // namespace skerwind
