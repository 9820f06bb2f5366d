#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/platform/core/base_platform_manager.h"

namespace skerwind {

/// A desktop platform that counts the statistics the game raises, by name.
class CountingPlatform : public BasePlatformManager {
 public:
  REFLECT(CountingPlatform, BasePlatformManager);

  std::string GetKey() const override { return "PC"; }
  std::string GetServerPlatformKey() const override { return "PC"; }
  BaseUserInfo GetUserBaseInfo() const override { return {0, "PC", "PLAYER"}; }
  void IncrementStatistic(std::string_view name, float amount) override {
    raised[std::string(name)] += amount;
  }

  void UnlockAchievement(std::string_view name) override { unlocked.emplace_back(name); }

  std::map<std::string, float> raised;
  std::vector<std::string> unlocked;  ///< In the order they were earned.
};

}  // namespace skerwind
