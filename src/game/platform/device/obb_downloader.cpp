/*
 * Asks AndroidObbUtils to fetch the OBB as soon as the object is created.
 */
#include "game/platform/device/obb_downloader.h"

#include "game/platform/device/android_obb_utils.h"

namespace skerwind {

DECLARE(ObbDownloader) {}

void ObbDownloader::OnCreate() { AndroidObbUtils::TryFetchObb(); }

}  // namespace skerwind
