#include "game/platform/android/android_statistics.h"

#include "game/platform/core/base_platform_manager.h"

namespace skerwind {

bool AndroidStatistics::GetStatistic(std::string_view statisticName, float& value) const {
  value = 0;
  return false;
}

void AndroidStatistics::UserRetrieveListener_OnReturn(bool success) {
  GetComponent<BasePlatformManager>()->RemoveBlocker(LISTEN_BLOCKER);
}

}  // namespace skerwind
