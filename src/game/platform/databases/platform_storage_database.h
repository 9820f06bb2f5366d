#pragma once

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "game/platform/databases/ps4_storage_info.h"

namespace skerwind {

/// Names the game's files, and says where each kind of platform keeps them.
class PlatformStorageDatabase : public Asset {
 public:
  REFLECT(PlatformStorageDatabase, Asset);

  struct OculusStorageInfo {
    REFLECT_FIELDS(OculusStorageInfo, bucketName);
    std::string bucketName = "SaveData";
  };

  struct XboxStorageInfo {
    REFLECT_FIELDS(XboxStorageInfo, containerName);
    std::string containerName = "SaveData";
  };

  struct NintendoStorageInfo {
    REFLECT_FIELDS(NintendoStorageInfo, MountName);
    std::string MountName = "Saves";
  };

  struct NoneStorageInfo {
    REFLECT_FIELDS(NoneStorageInfo, directory);
    std::string directory = "Saves/";  ///< Below the data folder, with its closing slash.
  };

  PS4StorageInfo PS4;
  OculusStorageInfo Oculus;
  XboxStorageInfo Xbox;
  NintendoStorageInfo Nintendo;
  NoneStorageInfo None;
  std::vector<std::string> saveLocalFiles;
  std::vector<std::string> saveCloudFiles;
  std::vector<std::string> allFiles;  ///< The local names, then the cloud names.

  void OnCreate() override;
};

}  // namespace skerwind
