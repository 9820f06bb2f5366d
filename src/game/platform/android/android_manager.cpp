/*
 * Starts the platform layer on Android and decides between the games service and local files.
 * OnCreate tries the full set-up with the service, whose silent sign-in leads to SignInCallback,
 * and that first answer marks the manager initialised. If the set-up throws, the manager falls
 * back to local parts and is marked initialised at once. hasGamesService guards signing in,
 * signing out and the choice of storage.
 */
#include "game/platform/android/android_manager.h"

#include "engine/host/services/games_client.h"
#include "game/platform/android/android_achievements.h"
#include "game/platform/android/android_statistics.h"
#include "game/platform/android/android_storage.h"
#include "game/platform/android/android_users.h"
#include "game/platform/core/platform_log.h"
#include "game/platform/messages/platform_random.h"
#include "game/platform/storage/system_save_load.h"

namespace skerwind {

void AndroidManager::OnCreate() {
  BasePlatformManager::OnCreate();
  if (InitializedPlatformAPI()) {
    platform::Debug::LogError(
        "[CorePlatform] We're trying to initialise the 'AndroidManager' platform when a platform "
        "has already been initialised... we shouldnt be doing this!");
    return;
  }
  try {
    if (!Initialized()) SetUpWithGamesService();
  } catch (const std::exception& exception) {
    platform::Debug::LogError("[GOG] Initialization Error | Site: {0} | Message: {1}",
                              "SetUpWithGamesService", exception.what());
    // Whatever got as far as asking to sign in, the run goes on with local files alone.
    hasGamesService = false;
  }
  if (hasGamesService) return;
  platform::Debug::LogError("[GPGS] Initialize() failed");
  if (!Initialized()) SetUpWithoutGamesService();
}

void AndroidManager::SetUpWithGamesService() {
  GamesClient::Current().Configure({.savedGames = true, .debugLog = true});
  user = AddComponent<AndroidUsers>();
  savedGames = AddComponent<AndroidStorage>();
  localStorage = AddComponent<SystemSaveLoad>();
  stats = AddComponent<AndroidStatistics>();
  achievements = AddComponent<AndroidAchievements>();
  AddLocalParts();
  MarkPlatformAPIInitialized();
  // SignIn returns at once while this is false, so it has to be set before the first attempt
  // below.
  hasGamesService = true;
  previousGPGInstallation = GamesClient::Current().supported;
  SignIn(true);
  platform::Debug::LogInfo("[GPGS] Initialize(): waiting responce");
}

void AndroidManager::SetUpWithoutGamesService() {
  Guarded("setting up the local storage", [this] { AddLocalParts(); });
  // Set even if the guarded step above fails, because no sign-in answer will come to do it.
  SetInitialized(true);
}

// May run a second time after a set-up that threw half way, so it adds only what is still absent.
// Local files are the storage in use until ChooseStorage picks another.
void AndroidManager::AddLocalParts() {
  if (!localStorage) localStorage = AddComponent<SystemSaveLoad>();
  storage = localStorage.Get();
  if (!dialogUI) dialogUI = platform::Random::CreateGameBasedUI(*sceneObject);
}

void AndroidManager::SignIn(bool silent) {
  if (!hasGamesService) return;
  GamesClient::Current().Authenticate(silent, Action<bool>(this, &AndroidManager::SignInCallback));
}

void AndroidManager::SignOut() {
  if (hasGamesService) GamesClient::Current().SignOut();
}

void AndroidManager::SignInCallback(bool success) {
  // Listeners hear of the connection before the manager first counts as initialised.
  if (success) OnGPGSConnected();
  if (!Initialized()) {
    Log::Info("Games service: sign-in {}", success ? "succeeded" : "failed");
    // A failed first attempt is followed by one that is not silent, but the game does not wait for
    // its answer: the manager becomes initialised right after asking.
    if (!success) SignIn(false);
    SetInitialized(true);
  } else if (!success && previousGPGInstallation != GamesClient::Current().supported) {
    // Storing the new state before asking limits the retries. If support goes from false to true,
    // one more sign-in is tried, and a further failure finds true on both sides and stops.
    previousGPGInstallation = GamesClient::Current().supported;
    SignIn(false);
  }
}

void AndroidManager::ChooseStorage() {
  // Without the service, the local storage set in AddLocalParts stays in use.
  if (!hasGamesService || !IsStorageReady()) return;
  if (GamesClient::Current().IsSignedIn()) {
    storage = savedGames.Get();
  } else {
    storage = localStorage.Get();
  }
}

void AndroidManager::KeepServicesAnswering() { GamesClient::Current().Update(); }

BaseUserInfo AndroidManager::GetUserBaseInfo() const {
  return {GetUserID(), GetKey(), GetUserName()};
}

uint64_t AndroidManager::GetUserID() const { return user ? user->LoggedUserID() : 0; }

std::string AndroidManager::GetUserName() const {
  // An empty name stands both for no user component and for a user without a name.
  return user ? user->LoggedUserName().value_or("") : "";
}

void AndroidManager::UnlockAchievement(std::string_view name) {
  if (achievements) achievements->UnlockAchievement(name);
}

bool AndroidManager::IsAchievementUnlocked(std::string_view name) const {
  return achievements && achievements->GetAchievement(name);
}

void AndroidManager::ShowAchievementsUI() {
  if (achievements) achievements->ShowAchievementsUI();
}

}  // namespace skerwind
