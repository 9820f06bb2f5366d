/*
 * Unlocks and looks up achievements through the games service, turning the game's names into the
 * service's ids by way of GPGSIds. The component listens for the manager's connected event, asks
 * for the player's achievements then, and keeps the answer in a list. Lookups read that list,
 * while unlocks go straight to the service; both are refused with a warning while nobody is signed
 * in.
 */
#include "game/platform/android/android_achievements.h"

#include "game/platform/android/android_manager.h"
#include "game/platform/android/gpgs_ids.h"
#include "game/platform/core/platform_log.h"

namespace skerwind {
namespace {

constexpr double kCompletePercent = 100;

void LogReport(bool success) { Log::Info("Games service: achievement reported: {}", success); }

}  // namespace

void AndroidAchievements::OnCreate() {
  _manager = GetComponent<AndroidManager>();
  if (_manager) _manager->OnGPGSConnected.Add(this, &AndroidAchievements::LoadAchievements);
}

void AndroidAchievements::OnDestroy() {
  // Takes the handler back so that the manager's event cannot call into a destroyed component.
  if (_manager) _manager->OnGPGSConnected.Remove(this, &AndroidAchievements::LoadAchievements);
}

void AndroidAchievements::LoadAchievements() {
  GamesClient::Current().LoadAchievements(
      Action<const std::vector<GamesClient::Achievement>&>(this, &AndroidAchievements::Append));
}

void AndroidAchievements::Append(const std::vector<GamesClient::Achievement>& loaded) {
  achievements.insert(achievements.end(), loaded.begin(), loaded.end());
}

void AndroidAchievements::UnlockAchievement(std::string_view achievementName) {
  if (!GamesClient::Current().IsSignedIn()) {
    platform::Debug::LogWarning(
        "[ANDROIDACHIEVE] UnlockAchievement Failed: No GPGS user | Key: {0}", achievementName);
    return;
  }
  // This only sends the report: the list that GetAchievement reads is not touched, and the outcome
  // goes no further than the log.
  GamesClient::Current().ReportProgress(std::string(GPGSIds::GetIdFromString(achievementName)),
                                        kCompletePercent, LogReport);
}

bool AndroidAchievements::GetAchievement(std::string_view achievementName) const {
  if (!GamesClient::Current().IsSignedIn()) {
    platform::Debug::LogWarning("[ANDROIDACHIEVE] GetAchievement Failed: No GPGS API | Key: {0}",
                                achievementName);
    return false;
  }
  // Until the service has answered the load, the list is empty and the result is false, the same
  // as for an id that is not in it.
  const auto found = std::ranges::find(achievements, GPGSIds::GetIdFromString(achievementName),
                                       &GamesClient::Achievement::id);
  return found != achievements.end() && found->completed;
}

void AndroidAchievements::ShowAchievementsUI() { GamesClient::Current().ShowAchievements(); }

}  // namespace skerwind
