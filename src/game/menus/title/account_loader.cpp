/*
 * Chooses what the title shows and carries the player from the first press into the game. OnEnable
 * and three platform events run UpdateActiveScreen, which shows the dots or the start button, or
 * hands over through AccountChoosen. The first press needs at least two passes through it: one
 * asks for the profile, and a later one finds it read. The static s_doneStart and the member
 * _coreplatformLoadStarted keep the progress between passes. Leaving is a path of its own, from
 * HandleBackButton through FadeToQuit to the Quit routine.
 */
#include "game/menus/title/account_loader.h"

#include <cmath>
#include <numbers>

#include "engine/canvas/graphics/canvas_image.h"
#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_player.h"
#include "engine/math/scalar.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/meta_menu_helpers.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/input/input_helpers.h"
#include "game/input/input_map_helpers.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/device/platform.h"
#include "game/platform/events/platform_events.h"
#include "game/platform/managers/core_platform_setup.h"
#include "game/profile/profile.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/uikit/layout/child_layouts.h"
#include "game/uikit/menus/modal_overlay.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "UI/MAIN_MENU/START"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/Start"},
    {engine::RequireContent::Kind::Text, "UI/COMMON/EXIT_TO_DESKTOP"},
    {engine::RequireContent::Kind::Text, "UI/MAIN_MENU/LEAVE_GAME"},
    {engine::RequireContent::Kind::Text, "UI/COMMON/OK"},
    {engine::RequireContent::Kind::Sound, "Mus/ExitGame"},
    {engine::RequireContent::Kind::Sound, "Mus/Menu"}};
}  // namespace

namespace skerwind {

DECLARE(AccountLoader) {
  FIELDS(dotContainer, logoContainer, buttonDecoration, quitFade);
  OPERATIONS(UpdateActiveScreen, FadeToQuit);
}

void AccountLoader::OnCreate() {
  // On a desktop, as on a phone, back on the title asks whether to leave the game.
  wantsBackButton = Platform::Is(EPlatform::Android | EPlatform::PC);
  if (buttonDecoration) buttonDecoration->SetActive(false);
  if (quitFade) {
    quitFadeVisibility = quitFade->GetComponentInChildren<IUIVisibility>(Inactive::Include);
    if (quitFadeVisibility) quitFadeVisibility->SetVisible(false, true);
  }
  if (logoContainer)
    logoVisibility = logoContainer->GetComponentInChildren<IUIVisibility>(Inactive::Include);
  parentCloseAllowed = false;
  // Our engine's splash is over before the first scene runs.
  _doneSplash = true;
  dots.clear();
  if (dotContainer)
    dots = dotContainer->transform->GetComponentsInChildren<CanvasImage>(Inactive::Include);
  GeneratedMenu::OnCreate();
  if (CorePlatformSetup::Setup()) {
    HideStart();
  } else if (const BasePlatformManager* manager = BasePlatformManager::Instance();
             manager && manager->DynamicUsers()) {
    UpdateActiveScreen();
  }
}

void AccountLoader::OnEnable() {
  GeneratedMenu::OnEnable();
  // Cleared before UpdateActiveScreen reads it, so a return to the title waits for a new press;
  // left true from an earlier visit, it could hand over at once.
  s_doneStart = false;
  UpdateActiveScreen();
  PlatformEvents::OnPlatformInitializedEvent.Add(this, &Self::UpdateActiveScreen);
  PlatformEvents::OnPlatformLoadUnblockedEvent.Add(this, &Self::UpdateActiveScreen);
  PlatformEvents::OnLoadLocalCompleteEvent.Add(this, &Self::UpdateActiveScreen);
}

void AccountLoader::OnDisable() {
  HideStart();
  PlatformEvents::OnPlatformInitializedEvent.Remove(this, &Self::UpdateActiveScreen);
  PlatformEvents::OnPlatformLoadUnblockedEvent.Remove(this, &Self::UpdateActiveScreen);
  PlatformEvents::OnLoadLocalCompleteEvent.Remove(this, &Self::UpdateActiveScreen);
}

bool AccountLoader::PlatformSetupComplete() {
  const BasePlatformManager* manager = BasePlatformManager::Instance();
  return BasePlatformManager::Initialized() && manager && !manager->IsLoadBlocked();
}

void AccountLoader::UpdateActiveScreen() {
  if (logoVisibility) logoVisibility->SetVisible(true, true);
  if (PlatformSetupComplete()) {
    // Needs no null check, since PlatformSetupComplete is true only when there is an instance.
    const BasePlatformManager* manager = BasePlatformManager::Instance();
    // An id below zero means no main user yet: with -1 the start button shows even after a press,
    // while id 0 with s_doneStart set goes on to the profile.
    if (manager->MainUserID() < 0 || !s_doneStart) {
      ShowDots(false);
      ShowStart({this, &Self::PlatformReadyActivate});
      return;
    }
    // More than a query: the first call starts the profile read and answers false, which leads
    // down to the dots.
    if (UserSetupComplete()) {
      AccountChoosen();
      return;
    }
  }
  HideStart();
  ShowDots(true);
}

void AccountLoader::ShowStart(ButtonWidget::ClickAction startAction) {
  if (!IsOpen()) OpenMenu();
  ShowDots(false);
  if (buttonDecoration) buttonDecoration->SetActive(false);
  // Events can bring several calls in a row; clearing first keeps it at one start button.
  ClearWidgets();
  AddButton("UI/MAIN_MENU/START", std::move(startAction))->SetSuccessAudio("UI/Menu/Start");
  _shownStart = true;
  // Stays off while the button waits for a press; PlatformReadyActivate turns it on again on each
  // of its return paths.
  InputHelpers::SearchForJoystick = false;
  RemovePlayerPads();
  ForceChildLayoutUpdates(*transform);
}

// May be called with nothing shown. Clearing _shownStart also stops Update from taking a pad press
// as a start.
void AccountLoader::HideStart() {
  ClearWidgets();
  if (IsOpen()) CloseMenu();
  _shownStart = false;
}

void AccountLoader::RemovePlayerPads() { InputPlayer::Get(0).RemoveAllPads(); }

bool AccountLoader::PlatformReadyActivate() {
  InputPlayer& player = InputPlayer::Get(0);
  // The id and the connection are copied before the pads are removed, so the pointer isn't used
  // after that. A start with no active pad gives -1 and false, and the player is left without a
  // pad.
  const Controller* pad = player.LastActivePad();
  const int padId = pad ? pad->id : -1;
  const bool connected = pad && pad->connected;
  RemovePlayerPads();
  if (connected) {
    player.AssignPad(padId);
    InputMapHelpers::ApplyPendingSwaps(ControllerType::Joystick, padId);
  }
  BasePlatformManager* manager = BasePlatformManager::Instance();
  if (!manager) {
    // The start refused still gives the pads back their search, which showing it had stopped.
    InputHelpers::SearchForJoystick = true;
    return false;
  }
  // Set before UpdateActiveScreen can run again, which would otherwise put the start button back
  // up.
  s_doneStart = true;
  if (manager->MainUserID() < 0) {
    // With the flag cleared, the profile is read for the user who joins. The press isn't lost by
    // returning false: s_doneStart stays set, so the next UpdateActiveScreen that finds a main
    // user goes straight on.
    _coreplatformLoadStarted = false;
    manager->UserJoined(0);
    InputHelpers::SearchForJoystick = true;
    return false;
  }
  UpdateActiveScreen();
  InputHelpers::SearchForJoystick = true;
  return true;
}

bool AccountLoader::UserSetupComplete() {
  const BasePlatformManager* manager = BasePlatformManager::Instance();
  if (!manager || manager->IsLoadBlocked()) return false;
  if (!_coreplatformLoadStarted) {
    // Set before the reload, so that a call arriving from within it can't start a second one. It
    // stays set when the title is left, so a later press with the same user reuses the profile
    // already read.
    _coreplatformLoadStarted = true;
    Profile::ReloadProfile();
    return false;
  }
  return !Profile::Loading() && !manager->IsLocalLoading();
}

bool AccountLoader::AccountChoosen() {
  const Ref<Stack> stack = Stack::Instance();
  // The first child of the meta state is the title. MainMenu::Bind relies on the same order and
  // listens for this state going off to switch the home state on.
  if (stack && stack->stateMeta && !stack->stateMeta->Children().empty())
    stack->stateMeta->Children().front()->SetActiveFalse();
  BasePlatformManager::StartGame();
  return true;
}

void AccountLoader::Update() {
  GeneratedMenu::Update();
  PulseDots();
  if (!_shownStart || quitting) return;
  const BasePlatformManager* manager = BasePlatformManager::Instance();
  if (manager && manager->GUIActive()) return;
  for (const Controller& pad : Input::Pads()) {
    // The loop only learns that some pad was pressed; LastActivePad in PlatformReadyActivate
    // decides which one the player gets. Returning at once keeps two pads pressed in one frame
    // from starting twice.
    if (!pad.AnyButtonDown()) continue;
    SoundWrapper::PostEvent(SoundID::uiButtonClickGamePad);
    PlatformReadyActivate();
    return;
  }
}

void AccountLoader::PulseDots() {
  const float count = static_cast<float>(dots.size());
  const float t = Time::UnscaledNow();
  for (size_t i = 0; i < dots.size(); ++i) {
    if (!dots[i]) continue;
    // Each dot trails the one before it. With three dots the lags are 0, about -1.4 and about -2.8
    // radians, so at 5 radians a second the second dot runs about 0.28 s behind the first. An
    // empty row never reaches this division.
    const float lag = (static_cast<float>(i) / count) / -1.5f * 2 * std::numbers::pi_v<float>;
    const float scale = 1 + kDotPulse * std::sin(kDotSpeed * t + lag);
    dots[i]->transform->SetLocalScale(Vec3(scale));
  }
}

void AccountLoader::ShowDots(bool show) {
  if (dotContainer) dotContainer->SetActive(show);
}

bool AccountLoader::HandleBackButton() {
  if (quitting) return true;
  ModalOverlay& dialog = ModalOverlay::GetInstance()->Initialize("UI/COMMON/EXIT_TO_DESKTOP",
                                                                 "UI/MAIN_MENU/LEAVE_GAME", true);
  dialog.AddButton("UI/COMMON/OK", {this, [this] {
                                      FadeToQuit();
                                      return true;
                                    }});
  return true;
}

void AccountLoader::FadeToQuit() {
  // The exchange lets only the first call through, so a second answer can't start another Quit
  // routine.
  if (std::exchange(quitting, true)) return;
  SetBlockingInput(true);
  if (quitFade) quitFade->SetActive(true);
  if (quitFadeVisibility) quitFadeVisibility->SetVisible(true);
  SoundWrapper::PostEvent("Mus/ExitGame");
  SoundWrapper::PostEvent("Mus/Menu", SoundAction::Stop);
  StartRoutine(Quit(kQuitSeconds, kMusicFadeSeconds));
}

Routine<> AccountLoader::Quit(float seconds, float musFadeTime) {
  const float start = Time::UnscaledNow();
  while (true) {
    const float elapsed = Time::UnscaledNow() - start;
    if (elapsed >= seconds) {
      MetaMenuHelpers::Quit();
      co_return;
    }
    // The limits are given in reverse so that the value falls: with a fade time of 0.8 it is 1 at
    // the start, 0.5 after 0.4 s and 0 at 0.8 s.
    SoundWrapper::SetParameter("Mus/Menu", "ExitGame", InverseLerp(musFadeTime, 0, elapsed));
    co_yield NextFrame{};
  }
}

}  // namespace skerwind
