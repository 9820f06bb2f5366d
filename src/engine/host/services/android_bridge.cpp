/*
 * Answers whether an external file exists from a flag and a path prefix, without touching the
 * disk, and collects started intents in order.
 */
#include "engine/host/services/android_bridge.h"

namespace engine {

AndroidBridge& AndroidBridge::Current() {
  static AndroidBridge bridge;
  return bridge;
}

bool AndroidBridge::ExternalFileExists(const std::string& path) const {
  return storeFilesDelivered && path.starts_with(externalStoragePath);
}

void AndroidBridge::StartActivity(Intent intent) { startedActivities.push_back(std::move(intent)); }

}  // namespace engine
