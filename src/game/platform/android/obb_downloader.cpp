#include "game/platform/android/obb_downloader.h"

#include "engine/host/device.h"
#include "game/platform/android/android_obb_utils.h"

namespace skerwind {

DECLARE(ObbDownloader) {}

// Only an Android package comes with an expansion file; elsewhere the data ships with the game
// and there is no external storage to look at.
void ObbDownloader::OnCreate() {
  if (engine::Device::Current().platform != engine::HostPlatform::Android) return;
  AndroidObbUtils::TryFetchObb();
}

}  // namespace skerwind
