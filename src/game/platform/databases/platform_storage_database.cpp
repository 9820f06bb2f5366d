/*
 * Joins the two stored name lists into `allFiles`, once, at creation; later changes to either list
 * don't reach it.
 */
#include "game/platform/databases/platform_storage_database.h"

namespace skerwind {

DECLARE(PlatformStorageDatabase) {
  FIELDS(PS4, Oculus, Xbox, Nintendo, None, saveLocalFiles, saveCloudFiles);
}

void PlatformStorageDatabase::OnCreate() {
  allFiles = saveLocalFiles;
  allFiles.insert(allFiles.end(), saveCloudFiles.begin(), saveCloudFiles.end());
}

}  // namespace skerwind
