/*
 * Listens for the manager's connection as the other Android parts do, but stores nothing and
 * answers each lookup with zero and false.
 */
#include "game/platform/android/android_statistics.h"

#include "game/platform/android/android_manager.h"
#include "game/platform/core/base_platform_manager.h"

namespace skerwind {

void AndroidStatistics::OnCreate() {
  _manager = GetComponent<AndroidManager>();
  if (_manager) _manager->OnGPGSConnected.Add(this, &AndroidStatistics::OnConnected);
}

void AndroidStatistics::OnDestroy() {
  if (_manager) _manager->OnGPGSConnected.Remove(this, &AndroidStatistics::OnConnected);
}

bool AndroidStatistics::GetStatistic(std::string_view statisticName, float& value) const {
  value = 0;
  return false;
}

void AndroidStatistics::UserRetrieveListener_OnReturn(bool success) {
  // The blocker goes whether or not the retrieval succeeded, so a failure cannot hold the profile
  // up.
  GetComponent<BasePlatformManager>()->RemoveBlocker(LISTEN_BLOCKER);
}

}  // namespace skerwind
