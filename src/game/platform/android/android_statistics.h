#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

class AndroidManager;

/// The Android manager's statistics. The games service keeps none, so values go nowhere.
class AndroidStatistics final : public Component {
 public:
  static constexpr std::string_view LISTEN_BLOCKER = "STATS_LISTENER";

  void ChangeStatistic(std::string_view statisticName, float amountChanged) {}
  void SetStatistic(std::string_view statisticName, float value) {}
  bool GetStatistic(std::string_view statisticName, float& value) const;

  /// The player's statistics have arrived, so the profile need not wait for them any longer.
  void UserRetrieveListener_OnReturn(bool success);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  /// Signing in brings the service's statistics, of which there are none to take.
  void OnConnected() {}

  Ref<AndroidManager> _manager;
};

}  // namespace skerwind
