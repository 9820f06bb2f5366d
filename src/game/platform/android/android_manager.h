#pragma once

#include "game/platform/managers/offline_platform_manager.h"

namespace skerwind {

class AndroidAchievements;
class AndroidStatistics;
class AndroidStorage;
class AndroidUsers;
class SystemSaveLoad;

/// The game's platform manager. It signs the player in to the store's games service, and counts as
/// initialised after the first answer, whatever that is. Saves go to the service's saved games
/// for a profile that was loaded while signed in, and to local files otherwise.
class AndroidManager final : public OfflinePlatformManager {
 public:
  /// After each successful sign-in.
  SharedEvent<> OnGPGSConnected;

  Ref<AndroidUsers> User() const { return user; }
  Ref<AndroidStatistics> Stats() const { return stats; }
  Ref<AndroidAchievements> Achievement() const { return achievements; }

  std::string GetKey() const override { return "android"; }
  BaseUserInfo GetUserBaseInfo() const override;
  uint64_t GetUserID() const override;
  using BasePlatformManager::GetUserName;
  std::string GetUserName() const override;
  void SignIn(bool silent) override;
  void SignOut() override;

  /// A storage that still has work to do, or a question open, stays the chosen one.
  void ChooseStorage() override;

  void UnlockAchievement(std::string_view name) override;
  using BasePlatformManager::IsAchievementUnlocked;
  bool IsAchievementUnlocked(std::string_view name) const override;
  void ShowAchievementsUI() override;

  void OnCreate() override;

 private:
  void KeepServicesAnswering() override;

  void SetUpWithGamesService();
  void SetUpWithoutGamesService();
  void AddLocalParts();
  void SignInCallback(bool success);

  Ref<AndroidUsers> user;
  Ref<AndroidStatistics> stats;
  Ref<AndroidAchievements> achievements;
  Ref<AndroidStorage> savedGames;
  Ref<SystemSaveLoad> localStorage;
  bool hasGamesService = false;
  bool previousGPGInstallation = false;  ///< The device supported the service at the last look.
};

}  // namespace skerwind
