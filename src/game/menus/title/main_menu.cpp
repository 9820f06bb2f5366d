/*
 * Runs the hub menu, whose object goes on and off with the home state. Initialize builds the rows
 * and starts a repeating check, which also calls Bind until the state stack and the loading screen
 * exist. From then on their events drive the menu: ComeHome switches the home state on, that
 * enables the object, and OnEnable opens the menu. Follow combines being enabled with the
 * `leaving` flag and passes the result to SetShown, which holds island generation back or lets it
 * go. The same check reloads the profile when the sign-in changes, and quitting ends in the
 * title's own Quit routine.
 */
#include "game/menus/title/main_menu.h"

#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/host/services/games_client.h"
#include "game/campaign/campaign_manager.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/meta_menu_helpers.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/menus/credits/credits_container_ui.h"
#include "game/menus/inventory/meta_inventory_menu.h"
#include "game/menus/newgame/new_game_options_popup.h"
#include "game/menus/saveslots/save_game_management_menu.h"
#include "game/menus/settings/user_settings_menu.h"
#include "game/menus/title/account_loader.h"
#include "game/menus/title/profile_loading_screen.h"
#include "game/platform/android/android_obb_utils.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/device/platform.h"
#include "game/profile/meta_save.h"
#include "game/profile/profile.h"
#include "game/profile/queue/save_game_utilities.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/uikit/layout/child_layouts.h"
#include "game/uikit/menus/modal_overlay.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "UI/MAIN_MENU/PLAY"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/Load"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/Hover"},
    {engine::RequireContent::Kind::Text, "META_INVENTORY/TITLE"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/Inventory"},
    {engine::RequireContent::Kind::Text, "UI/COMMON/SETTINGS"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/Settings"},
    {engine::RequireContent::Kind::Text, "UI/MAIN_MENU/ACHIEVEMENTS"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/ViewAchievement"},
    {engine::RequireContent::Kind::Text, "SYSTEM/ANDROID/SIGN_IN"},
    {engine::RequireContent::Kind::Text, "CREDITS/TITLE"},
    {engine::RequireContent::Kind::Text, "UI/COMMON/EXIT_TO_DESKTOP"},
    {engine::RequireContent::Kind::Text, "UI/MAIN_MENU/LEAVE_GAME"},
    {engine::RequireContent::Kind::Text, "UI/COMMON/OK"},
    {engine::RequireContent::Kind::Sound, "Mus/ExitGame"},
    {engine::RequireContent::Kind::Sound, "Mus/Menu"}};
}  // namespace

namespace skerwind {

DECLARE(MainMenu) {
  FIELDS(quitFade, previouslyAuthenticated);
  OPERATIONS(FadeToQuit);
}

void MainMenu::Initialize() {
  // Starts switched off; the handlers that Bind puts on the home state switch the object on when
  // its time comes.
  sceneObject->SetActive(false);
  GeneratedMenu::Initialize();
  SetupBackButton();
  Platform::onPlatformUpdated.Add(this, &Self::SetupBackButton);
  if (widgetParent)
    visibility = widgetParent->GetComponentInChildren<IUIVisibility>(Inactive::Include);
  if (quitFade)
    quitFadeVisibility = quitFade->GetComponentInChildren<IUIVisibility>(Inactive::Include);
  if (visibility) visibility->SetVisible(false, true);
  if (quitFadeVisibility) quitFadeVisibility->SetVisible(false, true);
  // The first run comes without delay and the rest every 0.1 s. This is what gets the menu bound
  // while its object is still off and Update can't do it.
  CallRepeating(0, kAccountCheckInterval, &Self::CheckUserAccount);

  AddButton("UI/MAIN_MENU/PLAY", {this, &Self::Play})
      ->SetSuccessAudio("UI/Menu/Load")
      .SetHoverAudio("UI/Menu/Hover");
  AddButton("META_INVENTORY/TITLE", {this,
                                     [] {
                                       MetaInventoryMenu::OpenMenuStatic(nullptr, {});
                                       return true;
                                     }})
      ->SetSuccessAudio("UI/Menu/Inventory")
      .SetHoverAudio("UI/Menu/Hover");
  AddButton("UI/COMMON/SETTINGS", {this,
                                   [] {
                                     UserSettingsMenu::Open(kSettingsBackdropAlpha);
                                     return true;
                                   }})
      ->SetSuccessAudio("UI/Menu/Settings")
      .SetHoverAudio("UI/Menu/Hover");
  // Shown only when signed in, while the sign-in row below needs the opposite and a phone. A phone
  // therefore shows one of the two, and a desktop that isn't signed in shows neither.
  AddButton("UI/MAIN_MENU/ACHIEVEMENTS", {this,
                                          [] {
                                            engine::GamesClient::Current().ShowAchievements();
                                            return true;
                                          }})
      ->SetSuccessAudio("UI/Menu/ViewAchievement")
      .SetHoverAudio("UI/Menu/Hover")
      .SetVisibilityCallback(&IsAuthenticated);
  // Signing in to the store's stand-in would swap the player's own saves for another store's, so
  // only a phone offers it.
  AddButton("SYSTEM/ANDROID/SIGN_IN",
            {this,
             [] {
               // Only asks for the sign-in. CheckUserAccount notices when the state has changed
               // and reloads the profile.
               if (BasePlatformManager* platform = BasePlatformManager::Instance())
                 platform->SignIn(false);
               return true;
             }})
      ->SetVisibilityCallback(
          [] { return !IsAuthenticated() && Platform::Is(EPlatform::Android); });
  AddButton("CREDITS/TITLE", {this,
                              [] {
                                CreditsContainerUI::Show();
                                return true;
                              }})
      ->SetHoverAudio("UI/Menu/Hover");
  // A desktop has no system back button, so it gets a row that asks the same question.
  AddButton("UI/COMMON/EXIT_TO_DESKTOP", {this,
                                          [this] {
                                            HandleBackButton();
                                            return true;
                                          }})
      ->SetHoverAudio("UI/Menu/Hover")
      .SetVisibilityCallback([] { return Platform::Is(EPlatform::PC); });
}

void MainMenu::SetupBackButton() {
  wantsBackButton = Platform::Is(EPlatform::Android | EPlatform::PC);
}

void MainMenu::OnEnable() {
  GeneratedMenu::OnEnable();
  OpenMenu();
  ForceChildLayoutUpdates(*transform);
  Follow();
}

void MainMenu::OnDisable() {
  CloseMenu();
  // Withdraws the hold directly instead of through Follow, so the result doesn't depend on what
  // IsActiveAndEnabled reports while the object is going off.
  SetShown(false);
}

void MainMenu::OpenMenu() {
  GeneratedMenu::OpenMenu();
  if (BasePlatformManager* platform = BasePlatformManager::Instance()) {
    platform->SetRichPresenceDetails("MAIN_MENU", {});
    platform->SetRichPresenceLargeImage("MAIN_MENU");
    platform->SendRichPresence();
  }
}

void MainMenu::OnGainedFocus() {
  if (visibility) visibility->SetVisible(true);
  GeneratedMenu::OnGainedFocus();
}

// Hides the widgets but leaves `shown` alone, so island generation stays held back while another
// menu has the focus.
void MainMenu::OnLostFocus() {
  if (visibility) visibility->SetVisible(false);
  GeneratedMenu::OnLostFocus();
}

void MainMenu::Update() {
  GeneratedMenu::Update();
  if (!menus || !loadingScreen) Bind();
}

void MainMenu::OnDestroy() {
  Platform::onPlatformUpdated.Remove(this, &Self::SetupBackButton);
  Unbind();
  // The blockers are registered under this object's address, so they must be gone before the
  // object is.
  SetShown(false);
  GeneratedMenu::OnDestroy();
}

// Takes all or nothing: until the stack, both states, a first child and the loading screen are
// there, it returns without touching a field, and the next check tries again.
void MainMenu::Bind() {
  const Ref<Stack> stack = Stack::Instance();
  const Ref<LoadingScreen> screen = LoadingScreen::Instance();
  if (!stack || !stack->stateMeta || !stack->stateHome || !screen) return;
  if (stack->stateMeta->Children().empty()) return;
  // Drops earlier subscriptions first, so that binding again can't make a handler run twice for
  // one event.
  Unbind();
  menus = stack->stateMeta;
  title = stack->stateMeta->Children().front();
  home = stack->stateHome;
  loadingScreen = screen;
  menus->OnActivate.Add(this, &Self::OnMenusOn);
  title->OnDeactivate.Add(this, &Self::OnTitleOff);
  // These two handlers tie the menu's object to the home state; OnEnable and OnDisable follow from
  // them.
  home->OnActivate.Add(this, [this] { sceneObject->SetActive(true); });
  home->OnDeactivate.Add(this, [this] { sceneObject->SetActive(false); });
  loadingScreen->onOpened.Add(this, &Self::OnPhaseBegun);
  loadingScreen->onClosed.Add(this, &Self::OnPhaseEnded);
  // A phase that was already under way when the menu came has begun to lead out of the menus.
  leaving = loadingScreen->IsOpen();
  // Catches up on what happened before the handlers were added. If the title has already gone off,
  // OnTitleOff won't be called for it, so the home state is switched on here.
  if (menus->IsActive() && !title->IsActive()) ComeHome();
  // Copies the home state's present condition, because a state that was already on sends no new
  // OnActivate. Follow then applies `leaving` even if the object was on before and OnEnable
  // doesn't run.
  sceneObject->SetActive(home->sceneObject->IsActiveInHierarchy());
  Follow();
}

// Removal goes by owner, which also takes off the lambdas on the home state. Emptying the
// references matters as well: Update and CheckUserAccount look at them to decide whether to bind
// again.
void MainMenu::Unbind() {
  if (menus) menus->OnActivate.RemoveAllOf(this);
  if (title) title->OnDeactivate.RemoveAllOf(this);
  if (home) {
    home->OnActivate.RemoveAllOf(this);
    home->OnDeactivate.RemoveAllOf(this);
  }
  if (loadingScreen) {
    loadingScreen->onOpened.RemoveAllOf(this);
    loadingScreen->onClosed.RemoveAllOf(this);
  }
  menus = {};
  title = {};
  home = {};
  loadingScreen = {};
}

void MainMenu::OnMenusOn() {
  leaving = false;
  // The title comes on before the menus when the player is sent back to it, and attract mode's
  // film when nobody plays.
  ComeHome();
  Follow();
}

void MainMenu::OnTitleOff() {
  // If the title goes off while the menus are off, the home state must stay off too.
  if (menus && menus->IsActive()) ComeHome();
}

void MainMenu::ComeHome() {
  if (!home || !menus) return;
  // Another active child, such as the title, keeps the home state off. When the title goes off,
  // OnTitleOff asks again.
  for (const Ref<State>& screen : menus->Children())
    if (screen && screen != home && screen->IsActive()) return;
  home->SetActiveTrue();
}

void MainMenu::OnPhaseBegun() {
  // A phase that begins while the menus are off leaves the flag as it was; only one that begins
  // over them counts as leaving.
  if (menus && menus->sceneObject->IsActiveInHierarchy()) leaving = true;
  Follow();
}

void MainMenu::OnPhaseEnded() {
  // A new game or a load has opened its campaign by the end of its phase; without one the
  // player is still in the menus.
  const Ref<CampaignManager> campaigns = CampaignManager::Instance();
  // When a load fails, OnPhaseBegun has set the flag and let the hold go; with no campaign open it
  // is cleared here and Follow takes the hold back. With a campaign open it stays set until
  // OnMenusOn.
  if (!campaigns || !campaigns->GetCampaign()) leaving = false;
  Follow();
}

// The one rule for holding generation back. Code that changes `leaving` has to call this
// afterwards, or the blockers keep their old state.
void MainMenu::Follow() { SetShown(IsActiveAndEnabled() && !leaving); }

// Doesn't compare with the old value, so AddBlocker can run several times in a row, for instance
// from OnEnable and again at the end of Bind. A single removal has to undo them all.
void MainMenu::SetShown(bool value) {
  shown = value;
  if (value) {
    IslandGenerator::AddBlocker(this, this);
  } else {
    IslandGenerator::RemoveBlocker(this, this);
  }
}

bool MainMenu::HasSaves() { return Profile::meta && Profile::meta->HasSaves(); }

bool MainMenu::IsAuthenticated() { return engine::GamesClient::Current().IsSignedIn(); }

// Refuses while a campaign is open, the profile is loading, the storage isn't ready or the save
// queue is busy. A missing platform manager isn't a reason to refuse.
bool MainMenu::ReloadMayStart() {
  const Ref<CampaignManager> campaigns = CampaignManager::Instance();
  if (campaigns && campaigns->GetCampaign()) return false;
  if (Profile::Loading()) return false;
  const BasePlatformManager* platform = BasePlatformManager::Instance();
  if (platform && !platform->IsStorageReady()) return false;
  return SaveGameUtilities::Idle();
}

void MainMenu::CheckUserAccount() {
  // The menu waits inactive below its state, so it binds itself from here.
  if (!menus || !loadingScreen) Bind();
  const bool authenticated = IsAuthenticated();
  // The old value moves on only with a reload, so a change that has to wait is seen again at each
  // check. Signing in during a campaign gives true against false until the campaign closes, then
  // one reload; signing out again before that leaves nothing to do. As the value starts false, a
  // player already signed in at launch also causes a reload.
  const bool signInChanged = authenticated != previouslyAuthenticated;
  if ((signInChanged || AndroidObbUtils::NewObbDownloaded) && ReloadMayStart()) {
    // One reload serves both reasons.
    Log::Info("MainMenu: reloading the profile ({})",
              signInChanged ? "the sign-in has changed" : "a new expansion file");
    Profile::ReloadProfile();
    previouslyAuthenticated = authenticated;
    AndroidObbUtils::NewObbDownloaded = false;
  }
  // The title reads the profile itself behind its own dots.
  if (!title || !title->IsActive()) ProfileLoadingScreen::Show(Profile::Loading());
}

bool MainMenu::Play() {
  if (HasSaves()) {
    SaveGameManagementMenu::Open();
  } else {
    NewGameOptionsPopup::OpenMenu(nullptr);
  }
  return true;
}

bool MainMenu::ContinueLastCampaign() {
  if (!Profile::meta) return false;
  std::shared_ptr<CampaignSaveMeta> latest;
  for (const std::shared_ptr<CampaignSaveMeta>& slot : Profile::meta->campaigns) {
    if (!slot) continue;
    // Only a strictly later time replaces the choice, so of equal times the earlier slot wins: 10,
    // 30, 30 picks the second. Empty slots are skipped above.
    if (!latest || slot->savedTime > latest->savedTime) latest = slot;
  }
  if (!latest) return false;
  return MetaMenuHelpers::LoadGame(latest);
}

bool MainMenu::HandleBackButton() {
  // Once the fade runs, back is swallowed and no new dialog opens over it.
  if (quitting) return true;
  ModalOverlay::GetInstance()
      ->Initialize("UI/COMMON/EXIT_TO_DESKTOP", "UI/MAIN_MENU/LEAVE_GAME", true)
      .AddButton("UI/COMMON/OK", {this, [this] {
                                    FadeToQuit();
                                    return true;
                                  }});
  return true;
}

void MainMenu::FadeToQuit() {
  if (std::exchange(quitting, true)) return;
  SetBlockingInput(true);
  StartRoutine(Quit(kQuitDelay, kQuitSeconds, kMusicFadeSeconds));
}

// The sounds come first, then the delay, then the fade. AccountLoader::Quit takes its own start
// time when it is awaited, so with 0.15 and 2.8 the run ends about 2.95 s after the answer, and
// the music fade is counted from the end of the delay.
Routine<> MainMenu::Quit(float delay, float seconds, float musFadeTime) {
  SoundWrapper::PostEvent("Mus/ExitGame");
  SoundWrapper::PostEvent("Mus/Menu", SoundAction::Stop);
  const float start = Time::UnscaledNow();
  while (Time::UnscaledNow() - start < delay) co_yield NextFrame{};
  if (quitFade) quitFade->sceneObject->SetActive(true);
  if (quitFadeVisibility) quitFadeVisibility->SetVisible(true);
  co_await AccountLoader::Quit(seconds, musFadeTime);
}

}  // namespace skerwind
