#include "game/menus/main_menu.h"

#include "engine/host/services/games_client.h"
#include "game/campaign/campaign_manager.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/device/android_obb_utils.h"
#include "game/profile/profile.h"
#include "game/profile/queue/save_game_utilities.h"

namespace skerwind {

DECLARE(MainMenu) { FIELDS(previouslyAuthenticated); }

void MainMenu::OnCreate() { CallRepeating(0, kAccountCheckInterval, &MainMenu::CheckUserAccount); }

bool MainMenu::IsAuthenticated() { return engine::GamesClient::Current().IsSignedIn(); }

bool MainMenu::ReloadMayStart() {
  const Ref<CampaignManager> campaigns = CampaignManager::Instance();
  if (campaigns && campaigns->GetCampaign()) return false;
  if (Profile::Loading()) return false;
  const BasePlatformManager* platform = BasePlatformManager::Instance();
  if (platform && !platform->IsStorageReady()) return false;
  return SaveGameUtilities::Idle();
}

void MainMenu::CheckUserAccount() {
  const bool authenticated = IsAuthenticated();
  const bool signInChanged = authenticated != previouslyAuthenticated;
  if (!signInChanged && !AndroidObbUtils::NewObbDownloaded) return;
  if (!ReloadMayStart()) return;
  // One reload serves both reasons.
  Log::Info("MainMenu: reloading the profile ({})",
            signInChanged ? "the sign-in has changed" : "a new expansion file");
  Profile::ReloadProfile();
  previouslyAuthenticated = authenticated;
  AndroidObbUtils::NewObbDownloaded = false;
}

}  // namespace skerwind
