/*
 * Holds island generation back while the menus are up and no loading phase is leading out of them,
 * and polls for reasons to reload the profile. Bind subscribes to the menu state and the loading
 * screen; their events set or clear `leaving`, and Follow then works out afresh whether the
 * blocker stands. The polling is independent of this and starts in OnCreate.
 */
#include "game/menus/main_menu.h"

#include "engine/host/services/games_client.h"
#include "game/campaign/campaign_manager.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/device/android_obb_utils.h"
#include "game/profile/profile.h"
#include "game/profile/queue/save_game_utilities.h"

namespace skerwind {

DECLARE(MainMenu) { FIELDS(previouslyAuthenticated); }

void MainMenu::OnCreate() { CallRepeating(0, kAccountCheckInterval, &MainMenu::CheckUserAccount); }

void MainMenu::OnStart() { Bind(); }

void MainMenu::Update() {
  // The stack or the loading screen may not exist yet when this component starts, so binding is
  // tried on each update until both are held.
  if (!menus || !loadingScreen) Bind();
}

void MainMenu::OnDestroy() {
  Unbind();
  SetShown(false);
}

void MainMenu::Bind() {
  const Ref<Stack> stack = Stack::Instance();
  const Ref<LoadingScreen> screen = LoadingScreen::Instance();
  if (!stack || !stack->stateMeta || !screen) return;
  // When only one of the two references was lost, the other still has its handlers; dropping them
  // first avoids a double subscription.
  Unbind();
  menus = stack->stateMeta;
  loadingScreen = screen;
  menus->OnActivate.Add(this, &MainMenu::OnMenusChanged);
  menus->OnDeactivate.Add(this, &MainMenu::OnMenusChanged);
  loadingScreen->onOpened.Add(this, &MainMenu::OnPhaseBegun);
  loadingScreen->onClosed.Add(this, &MainMenu::OnPhaseEnded);
  // A phase that was already under way when the menu came has begun to lead out of the menus.
  leaving = loadingScreen->IsOpen();
  Follow();
}

void MainMenu::Unbind() {
  if (menus) {
    menus->OnActivate.RemoveAllOf(this);
    menus->OnDeactivate.RemoveAllOf(this);
  }
  if (loadingScreen) {
    loadingScreen->onOpened.RemoveAllOf(this);
    loadingScreen->onClosed.RemoveAllOf(this);
  }
  menus = {};
  loadingScreen = {};
}

void MainMenu::OnMenusChanged() {
  leaving = false;
  Follow();
}

void MainMenu::OnPhaseBegun() {
  // A phase that begins while the menus are off leaves the flag as it was.
  if (menus && menus->sceneObject->IsActiveInHierarchy()) leaving = true;
  Follow();
}

void MainMenu::OnPhaseEnded() {
  // A new game or a load has opened its campaign by the end of its phase; without one the
  // player is still in the menus.
  const Ref<CampaignManager> campaigns = CampaignManager::Instance();
  if (!campaigns || !campaigns->GetCampaign()) leaving = false;
  Follow();
}

void MainMenu::Follow() {
  SetShown(menus && menus->sceneObject->IsActiveInHierarchy() && !leaving);
}

void MainMenu::SetShown(bool value) {
  shown = value;
  if (value) {
    IslandGenerator::AddBlocker(this, this);
  } else {
    IslandGenerator::RemoveBlocker(this, this);
  }
}

bool MainMenu::IsAuthenticated() { return engine::GamesClient::Current().IsSignedIn(); }

bool MainMenu::ReloadMayStart() {
  const Ref<CampaignManager> campaigns = CampaignManager::Instance();
  if (campaigns && campaigns->GetCampaign()) return false;
  if (Profile::Loading()) return false;
  const BasePlatformManager* platform = BasePlatformManager::Instance();
  // Without a platform manager, storage does not hold the reload up.
  if (platform && !platform->IsStorageReady()) return false;
  return SaveGameUtilities::Idle();
}

void MainMenu::CheckUserAccount() {
  const bool authenticated = IsAuthenticated();
  const bool signInChanged = authenticated != previouslyAuthenticated;
  if (!signInChanged && !AndroidObbUtils::NewObbDownloaded) return;
  // Nothing is marked as handled here, so the next poll finds the same change and tries again. A
  // sign-in that flips back in the meantime causes no reload.
  if (!ReloadMayStart()) return;
  // One reload serves both reasons.
  Log::Info("MainMenu: reloading the profile ({})",
            signInChanged ? "the sign-in has changed" : "a new expansion file");
  Profile::ReloadProfile();
  // Stores the value read at the top, not a new reading, so a sign-in that changes during the
  // reload still counts as a difference at the next poll.
  previouslyAuthenticated = authenticated;
  AndroidObbUtils::NewObbDownloaded = false;
}

}  // namespace skerwind
