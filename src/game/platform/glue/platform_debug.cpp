/*
 * Builds plain text listings of achievements and statistics by asking the platform manager about
 * each key in turn.
 */
#include "game/platform/glue/platform_debug.h"

#include "game/platform/core/base_platform_manager.h"
#include "game/platform/data/acheivements.h"
#include "game/platform/data/statistics.h"

namespace skerwind::PlatformDebug {
namespace {

const BasePlatformManager& Manager() {
  // Without this check the next line would dereference null.
  if (!BasePlatformManager::Instance()) Fail("the platform is not set up");
  return *BasePlatformManager::Instance();
}

}  // namespace

std::string ListCompleteAchievements() {
  std::string text = "Complete:\n";
  for (const std::string& key : Acheivements::AcheivementKeys()) {
    text += fmt::format("-{}: {}\n", key, Manager().IsAchievementUnlocked(key) ? "True" : "False");
  }
  return text;
}

std::string ListStats() {
  std::string text = "Values:\n";
  for (const std::string& name : Statistics::StatisticList()) {
    // Seven significant digits, with an exponent for large values: 12345678 is written as
    // 1.234568E+07.
    text += fmt::format("-{}: {:.7G}\n", name, Manager().GetStatistic(name));
  }
  return text;
}

}  // namespace skerwind::PlatformDebug
