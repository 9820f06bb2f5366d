#include "game/menus/main_menu.h"

#include "engine/host/services/games_client.h"
#include "game/campaign/campaign_manager.h"
#include "game/gameflow/states/stack.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/device/android_obb_utils.h"
#include "game/profile/profile.h"
#include "game/profile/queue/save_game_utilities.h"

namespace skerwind {

DECLARE(MainMenu) { FIELDS(previouslyAuthenticated); }

void MainMenu::OnCreate() { CallRepeating(0, kAccountCheckInterval, &MainMenu::CheckUserAccount); }

void MainMenu::OnStart() {
  if (bound) return;
  const Ref<Stack> stack = Stack::Instance();
  if (!stack || !stack->stateMeta) return;
  bound = true;
  for (const Ref<State>& state : {stack->stateMeta, stack->stateLoading}) {
    if (!state) continue;
    state->OnActivate.Add(this, &MainMenu::FollowStates);
    state->OnDeactivate.Add(this, &MainMenu::FollowStates);
  }
  FollowStates();
}

void MainMenu::FollowStates() {
  const Ref<Stack> stack = Stack::Instance();
  const auto on = [](const Ref<State>& state) {
    return state && state->sceneObject->IsActiveInHierarchy();
  };
  // A load started from the menu leaves it for a loading screen that may wait for islands.
  SetShown(stack && on(stack->stateMeta) && !on(stack->stateLoading));
}

void MainMenu::OnDestroy() { SetShown(false); }

void MainMenu::SetShown(bool shown) {
  if (shown) {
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
