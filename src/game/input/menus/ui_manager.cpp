/*
 * Routes pad and keyboard menu input to the top of a stack of open menus. Input callbacks only
 * store the stick's axes; Update turns them into steps once per frame and then clears them, while
 * button actions go to the active menu at once. Add and the removal methods move the focus along
 * with the top of the stack and announce the new active menu. The same class picks the button
 * pictures for the pad in use. One flag, invalidateInput, makes a held stick return to the centre
 * before it counts again.
 */
#include "game/input/menus/ui_manager.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/input/control_scheme.h"
#include "engine/input/input_player.h"
#include "engine/math/scalar.h"
#include "game/devtools/console_status.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/input/input_helpers.h"
#include "game/input/input_map_helpers.h"
#include "game/input/menus/gamepad_icon_collection.h"
#include "game/input/menus/ui_menu.h"
#include "game/input/menus/ui_navigable.h"
#include "game/platform/events/platform_events.h"

namespace skerwind {
namespace {

// A stick counts as at rest up to half way; a push is fresh when the last frame's was no further.
constexpr float kRestSqrLength = 0.25f;
constexpr float kFreshPushLength = 0.5f;
constexpr float kFirstRepeat = 0.3f;
constexpr float kFastestRepeat = 0.075f;
// Each repeat closes 40 % of the gap to the fastest interval: 0.3, 0.21, 0.156, 0.1236 and so on,
// never below 0.075.
constexpr float kRepeatQuickening = 0.4f;

// Searches from the bottom, so for a menu that is on the stack twice it gives the lower entry.
auto EntryOf(std::vector<Ref<UIMenu>>& stack, const UIMenu& menu) {
  return std::ranges::find_if(stack, [&](const Ref<UIMenu>& entry) { return entry == &menu; });
}

}  // namespace

DECLARE(UIManager) {
  FIELDS(xboxPadIcons, switchPadIcons, playstationPadIcons, pcControllerIcons, onActiveMenuChanged,
         blockUIInput);
}

Ref<UIMenu> UIManager::ActiveMenu() const { return menuStack.empty() ? nullptr : menuStack.back(); }

bool UIManager::ReceivingInput() const {
  const Ref<UIMenu> active = ActiveMenu();
  return active && !active->BlockingInput() && !ConsoleStatus::IsConsoleOpen();
}

void UIManager::OnCreate() {
  Singleton::OnCreate();
  ListenToActions(true);
  pcControllerIcons = xboxPadIcons;
  InputHelpers::onControllerTypeChanged.Add(this, &Self::OnControllerTypeChanged);
  OnControllerTypeChanged(InputHelpers::GetControllerType());
  PlatformEvents::OnPlatformInitializedEvent.Add(this, &Self::CheckInvertedSelect);
}

void UIManager::OnDestroy() {
  ListenToActions(false);
  InputHelpers::onControllerTypeChanged.RemoveAllOf(this);
  PlatformEvents::OnPlatformInitializedEvent.Remove(this, &Self::CheckInvertedSelect);
}

void UIManager::ListenToActions(bool listen) {
  InputPlayer& player = InputPlayer::Get();
  const std::pair<int, EUIPadAction> actions[] = {
      {uiSubmit, EUIPadAction::Submit},     {uiSecondary, EUIPadAction::Secondary},
      {uiTertiary, EUIPadAction::Tertiary}, {uiCancel, EUIPadAction::Cancel},
      {uiTabLeft, EUIPadAction::TabLeft},   {uiTabRight, EUIPadAction::TabRight}};
  for (const auto& [action, padAction] : actions) {
    if (!listen) {
      player.OnButtonDown(action).RemoveAllOf(this);
      continue;
    }
    // padAction is captured by value because the table it comes from is gone when this method
    // returns.
    player.OnButtonDown(action).Add(this, [this, padAction](float) { OnUIAction(padAction); });
  }
  if (!listen) {
    player.OnAxisActive(uiHorizontal).RemoveAllOf(this);
    player.OnAxisActive(uiVertical).RemoveAllOf(this);
    return;
  }
  // Only records the value for the next Update. While input is blocked the axis stays at zero,
  // which Update treats as a stick at rest.
  player.OnAxisActive(uiHorizontal).Add(this, [this](float value) {
    if (!blockUIInput) pendingInput.x = value;
  });
  player.OnAxisActive(uiVertical).Add(this, [this](float value) {
    if (!blockUIInput) pendingInput.y = value;
  });
}

void UIManager::OnGameAwake() { pcControllerIcons = xboxPadIcons; }

void UIManager::Update() {
  // Swallows the stick until it is centred. The frame that ends the wait is zeroed too, so the
  // earliest step comes one frame later, and the push then counts as fresh.
  if (invalidateInput) {
    if (SqrLength(pendingInput) < 1e-10f && padTookOverFrame != Time::Frame())
      invalidateInput = false;
    pendingInput = Vec2(0);
  }

  // A stick held while no menu may receive input must not start moving the focus once one can.
  if (!ReceivingInput()) {
    invalidateInput = true;
  } else if (SqrLength(pendingInput) <= kRestSqrLength) {
    repeatTime = kFirstRepeat;
  } else if (Length(previousInput) <= kFreshPushLength) {
    NavigateWith(pendingInput);
  } else if (Time::UnscaledNow() - lastNavTime > repeatTime) {
    NavigateWith(pendingInput);
    repeatTime = Lerp(repeatTime, kFastestRepeat, kRepeatQuickening);
  }

  // Asked again because the step above may have closed or changed the menu. A pad needs a focused
  // control to work from, so the default is focused whenever there is none.
  if (ReceivingInput() && !ActiveMenu()->GetCurrentNavigable() &&
      InputHelpers::ControllerTypeIs(ControllerType::Joystick)) {
    ActiveMenu()->FocusDefault();
  }
  previousInput = pendingInput;
  pendingInput = Vec2(0);
}

// The input is normalised, so how far the stick is pushed does not matter to the menu. If nothing
// has the focus afterwards, or the focused control forbids repeats, the stick must be centred
// before the next step.
void UIManager::NavigateWith(Vec2 input) {
  const Ref<UIMenu> menu = ActiveMenu();
  menu->Navigate(Normalized(input));
  const Ref<IUINavigable> current = menu->GetCurrentNavigable();
  if (!current || !current->AllowRepeatNavigation()) invalidateInput = true;
  lastNavTime = Time::UnscaledNow();
}

void UIManager::OnUIAction(EUIPadAction action) {
  if (blockUIInput) return;
  if (ReceivingInput()) {
    ActiveMenu()->OnUIActionPressed(action);
  } else if (ActiveMenu() && !ConsoleStatus::IsConsoleOpen()) {
    // A menu that blocks its input answers with the error sound; without a menu, or with the
    // console open, the press passes silently.
    SoundWrapper::PostEvent(SoundID::uiError);
  }
}

void UIManager::Add(UIMenu& menu) {
  const Ref<UIMenu> active = ActiveMenu();
  if (!active || !active->KeepInFocus() || menu.KeepInFocus()) {
    // The old menu loses its focus before the push and the new one gains it after, so handlers of
    // the gain already see the new menu on top.
    if (active) active->SetFocussed(false);
    menuStack.push_back(&menu);
    menu.SetFocussed(true);
    onActiveMenuChanged(&menu);
    return;
  }
  // Skips down past the menus at the top that keep the focus. With K1 and K2 keeping it, adding C
  // to A, B, K1, K2 gives A, B, C, K1, K2. The active menu is unchanged, so no focus moves and no
  // event is raised.
  size_t slot = menuStack.size();
  while (slot > 0 && menuStack[slot - 1] && menuStack[slot - 1]->KeepInFocus()) --slot;
  menuStack.insert(menuStack.begin() + static_cast<std::ptrdiff_t>(slot), &menu);
}

void UIManager::Remove(UIMenu& menu, bool includeChildren) {
  if (includeChildren) {
    RemoveWithChildren(menu);
  } else {
    RemoveSingle(menu);
  }
}

void UIManager::RemoveSingle(UIMenu& menu) {
  const auto entry = EntryOf(menuStack, menu);
  if (ActiveMenu() != &menu) {
    if (entry != menuStack.end()) menuStack.erase(entry);
    return;
  }
  menu.SetFocussed(false);
  // Looked up anew, since handlers of the lost focus can change the stack and leave the earlier
  // iterator invalid.
  menuStack.erase(EntryOf(menuStack, menu));
  const Ref<UIMenu> next = ActiveMenu();
  if (next) next->SetFocussed(true);
  onActiveMenuChanged(next);
}

// Works from the top down. Removing B from A, B, C, D closes D, then C, then takes B off and
// focuses A. A menu that refuses ParentCloseAllowed stays on the stack, and if it is on top it
// keeps the focus.
void UIManager::RemoveWithChildren(UIMenu& menu) {
  for (size_t index = menuStack.size(); index-- > 0;) {
    // Closing one menu can take several entries off, so an index that was valid may now lie past
    // the end.
    if (index >= menuStack.size()) continue;
    const Ref<UIMenu> entry = menuStack[index];
    if (entry == &menu) {
      RemoveSingle(menu);
      return;
    }
    if (entry && entry->ParentCloseAllowed()) entry->CloseMenu();
  }
}

void UIManager::CloseAll() {
  for (size_t index = menuStack.size(); index-- > 0;) {
    if (index < menuStack.size() && menuStack[index]) menuStack[index]->CloseMenu();
  }
}

bool UIManager::StackContains(const UIMenu& menu) const {
  return std::ranges::any_of(menuStack, [&](const Ref<UIMenu>& entry) { return entry == &menu; });
}

Ref<Sprite> UIManager::GetActionIcon(EUIPadAction action) const {
  return pcControllerIcons ? pcControllerIcons->GetSpriteFor(action) : nullptr;
}

Ref<GamepadIconCollection> UIManager::GetIconsForJoystick(std::string_view hardwareGuid) const {
  using namespace InputMapHelpers::JoystickGuids;
  if (hardwareGuid == DualShock2 || hardwareGuid == DualShock3 || hardwareGuid == DualShock4)
    return playstationPadIcons;
  if (hardwareGuid == SwitchJCDual || hardwareGuid == SwitchJCPro) return switchPadIcons;
  return xboxPadIcons;
}

void UIManager::OnControllerTypeChanged(ControllerType type) {
  if (type == ControllerType::Joystick) {
    // Keeps the stick movement that brought the pad into use from also moving the focus.
    invalidateInput = true;
    padTookOverFrame = Time::Frame();
    const Controller* controller = InputHelpers::GetController();
    // For another kind of controller, or none, the present icon set stays; it also stays on a
    // change away from the pad.
    if (controller && controller->type == ControllerType::Joystick) {
      pcControllerIcons =
          GetIconsForJoystick(ControlScheme::Current().HardwareGuid(controller->model));
    }
  }
  if (const Ref<UIMenu> active = ActiveMenu()) active->OnControllerTypeChanged(type);
}

// Swaps the bindings under the same condition by which GetSpriteFor swaps the pictures, so the two
// must change together. A second run would swap the bindings back.
void UIManager::CheckInvertedSelect() {
  if (InputHelpers::IsSelectInverted())
    InputMapHelpers::SwapActions(InputPlayer::Get(), uiSubmit, uiCancel);
}

}  // namespace skerwind
