#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/host/services/games_client.h"
#include "game/prelude.h"

namespace skerwind {

class AndroidManager;

/// The Android manager's achievements, kept by the games service alone: one that is earned while
/// signed out is lost.
class AndroidAchievements final : public Component {
 public:
  static constexpr std::string_view LISTEN_BLOCKER = "ACHIEVEMENT_LISTENER";

  void UnlockAchievement(std::string_view achievementName);
  /// As the service had it when the player signed in.
  bool GetAchievement(std::string_view achievementName) const;
  void ShowAchievementsUI();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void LoadAchievements();
  void Append(const std::vector<GamesClient::Achievement>& loaded);

  std::vector<GamesClient::Achievement> achievements;
  Ref<AndroidManager> _manager;
};

}  // namespace skerwind
