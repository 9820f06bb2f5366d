/*
 * Runs one menu: its opening and closing, which of its controls has the focus, and what pad
 * actions do in it. Opening and closing go through the UIManager, which calls back into
 * SetFocussed. Stick steps enter by Navigate and buttons by OnUIActionPressed, and each change of
 * the focused control passes through FocusOn. Controls and listeners are collected from the
 * children again when needed, so ones added or removed while the menu is open are respected.
 */
#include "game/input/menus/ui_menu.h"

#include <algorithm>

#include "engine/canvas/scroll_view.h"
#include "engine/math/scalar.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/input/menus/ui_action_listener.h"
#include "game/input/menus/ui_manager.h"
#include "game/input/menus/ui_navigable.h"

namespace skerwind {
namespace {

// Stands for a refused candidate: MoveFocus starts from it and asks for strictly more, so a
// refused one can never win.
constexpr float kLowestWeight = -3.4028235e38f;
/// The largest float below a half, so that a candidate exactly 60 degrees off still counts.
constexpr float kLeastAlignment = 0.49999997f;
constexpr float kSamePlace = 0.001f;

Vec2 Flat(Vec3 v) { return {v.x, v.y}; }

bool Accepts(const Ref<IUINavigable>& navigable) { return navigable && navigable->IsNavigable(); }

}  // namespace

DECLARE(UIMenu) {
  FIELDS(enableBumperNavigation, wantsBackButton, autoCloseChildren, parentCloseAllowed,
         rememberFocusOnClose, keepInFocus, scrollRect, onGainedFocus, onLostFocus, onFocusChanged,
         onOpened, onClosed, blockingInput);
  OPERATIONS(OpenMenu, CloseMenu, FocusDefault);
}

// The menu counts as open before Add, because Add may focus it and run handlers at once. Without a
// manager it still opens and raises onOpened, but gets no input.
void UIMenu::OpenMenu() {
  isOpen = true;
  if (const Ref<UIManager> manager = UIManager::Instance()) {
    manager->Add(*this);
  } else {
    Log::Error("The menu {} opened where no UIManager is", Name());
  }
  openTime = FrameTimeStamp::Now();
  onOpened();
}

void UIMenu::CloseMenu() {
  if (const Ref<UIManager> manager = UIManager::Instance())
    manager->Remove(*this, autoCloseChildren);
  isOpen = false;
  // Must follow the removal: losing the focus there stores the current control as lastNavigable,
  // which would otherwise survive the reset.
  if (!rememberFocusOnClose) ResetLastNavigable();
  closeTime = FrameTimeStamp::Now();
  onClosed();
}

// Loops because a menu opened twice has two entries, and RemoveSingle takes one at a time.
void UIMenu::OnDestroy() {
  const Ref<UIManager> manager = UIManager::Instance();
  while (manager && manager->StackContains(*this)) manager->RemoveSingle(*this);
}

// Gaining the focus selects no control; with a pad, the manager's Update does so. Losing it clears
// the control first, which leaves it in lastNavigable for the menu's return.
void UIMenu::SetFocussed(bool focus) {
  if (focus) {
    isFocussed = true;
    OnGainedFocus();
    onGainedFocus();
  } else {
    FocusOn(nullptr);
    isFocussed = false;
    OnLostFocus();
    onLostFocus();
  }
  onFocusChanged(focus);
}

Ref<IUINavigable> UIMenu::GetCurrentNavigable() const { return currentNavigable; }
Ref<IUINavigable> UIMenu::GetLastNavigable() const { return lastNavigable; }

// The old control is released before the new one is focused, and currentNavigable changes only
// after both calls, so a handler within them still reads the old one. Null clears the focus.
// Focusing X from nothing makes lastNavigable null; clearing X then makes it X.
void UIMenu::FocusOn(Ref<IUINavigable> navigable) {
  if (navigable.Get() == currentNavigable.Get()) return;
  if (currentNavigable) currentNavigable->SetFocus(false, nullptr);
  lastNavigable = currentNavigable;
  if (navigable) navigable->SetFocus(true, lastNavigable);
  currentNavigable = navigable;
  onFocusedNavigableChanged(navigable);
}

void UIMenu::FocusDefault() {
  if (BlockingInput()) {
    SoundWrapper::PostEvent(SoundID::uiError);
    return;
  }
  FocusOn(GetDefaultNavigable());
}

// Prefers the current control, then the last one, then the first that can be navigated to. The
// list is fresh by then, hence the false.
Ref<IUINavigable> UIMenu::GetDefaultNavigable() {
  RefreshNavigables();
  if (Accepts(currentNavigable)) return currentNavigable;
  if (Accepts(lastNavigable)) return lastNavigable;
  return GetFirstNavigable(false);
}

void UIMenu::RefreshNavigables() {
  // Inactive children are collected too, so users of the list must test IsNavigable themselves.
  navigables = GetComponentsInChildren<IUINavigable>(Inactive::Include);
}

void UIMenu::RefreshActionListeners() {
  actionListeners = GetComponentsInChildren<UIActionListener>(Inactive::Include);
}

Ref<IUINavigable> UIMenu::GetFirstNavigable(bool refresh) {
  if (refresh) RefreshNavigables();
  const auto first = std::ranges::find_if(navigables, Accepts);
  return first == navigables.end() ? nullptr : *first;
}

// With nothing focused, the first step only shows the focus. Otherwise the control may use the
// step itself, as its own inner movement, before the focus leaves it.
void UIMenu::Navigate(Vec2 direction) {
  if (!currentNavigable) {
    FocusDefault();
    return;
  }
  if (currentNavigable->ConsumeNavigation(direction)) return;
  MoveFocus(direction);
}

void UIMenu::MoveFocus(Vec2 direction) {
  if (!currentNavigable) {
    FocusOn(GetDefaultNavigable());
    return;
  }
  RefreshNavigables();
  const Vec2 from = Flat(NavigableExtensions::GetPosition(*currentNavigable));
  const Vec2 towards = Normalized(direction);
  float bestWeight = kLowestWeight;
  Ref<IUINavigable> best;
  for (const Ref<IUINavigable>& candidate : navigables) {
    if (!candidate || candidate == currentNavigable || !candidate->IsNavigable()) continue;
    const float weight =
        GetWeight(from, Flat(NavigableExtensions::GetPosition(*candidate)), towards);
    // On equal weights the earlier child wins.
    if (weight > bestWeight) {
      bestWeight = weight;
      best = candidate;
    }
  }
  if (best) {
    // HandleNavigationFail can deal with the dead end itself; the error sound plays only if it
    // returns false.
    FocusOn(best);
  } else if (!HandleNavigationFail(currentNavigable, direction)) {
    SoundWrapper::PostEvent(SoundID::uiError);
  }
}

// The cube of the alignment over the distance favours straight ahead over near. Going right, a
// control at (100, 0) weighs 0.01 and beats one at (30, 30) with about 0.0083, but loses to one at
// (20, 20) with 0.0125. The distance test also keeps the division away from zero.
float UIMenu::GetWeight(Vec2 current, Vec2 candidate, Vec2 direction) {
  const Vec2 offset = candidate - current;
  const float alignment = Dot(Normalized(offset), direction);
  const float distance = Length(offset);
  if (alignment < kLeastAlignment || distance > kMaxFloat || distance < kSamePlace)
    return kLowestWeight;
  return alignment * alignment * alignment / distance;
}

void UIMenu::OnUIActionPressed(EUIPadAction action) {
  if (!TryTriggerActionListener(action)) HandleSpecialAction(action);
}

bool UIMenu::TryTriggerActionListener(EUIPadAction action) {
  RefreshActionListeners();
  for (const Ref<UIActionListener>& listener : actionListeners) {
    if (!listener || !listener->IsActiveAndEnabled() || listener->action != action) continue;
    listener->ReceiveAction();
    // One listener takes the action, even if several match.
    return true;
  }
  return false;
}

bool UIMenu::HandleSpecialAction(EUIPadAction action) {
  switch (action) {
    case EUIPadAction::TabLeft:
    case EUIPadAction::TabRight:
      if (!enableBumperNavigation) return false;
      // The bumpers act as a step left or right, but go past ConsumeNavigation, so they leave a
      // control that would use a stick step itself.
      MoveFocus({action == EUIPadAction::TabLeft ? -1.0f : 1.0f, 0});
      return true;
    case EUIPadAction::Cancel:
      if (!wantsBackButton) return false;
      HandleBackButton();
      return true;
    case EUIPadAction::Submit:
      if (currentNavigable) {
        currentNavigable->Click();
      } else {
        // With nothing focused, submit only brings the focus up and clicks nothing.
        FocusDefault();
      }
      return true;
    default:
      return false;
  }
}

bool UIMenu::HandleBackButton() {
  CloseMenu();
  SoundWrapper::PostEvent(SoundID::uiBack);
  return true;
}

void UIMenu::OnControllerTypeChanged(ControllerType type) {
  switch (type) {
    case ControllerType::Keyboard:
      break;
    case ControllerType::Joystick:
      // Tested here because FocusDefault would sound the error for a mere change of device.
      if (!BlockingInput()) FocusOn(GetDefaultNavigable());
      break;
    default:
      // Clears the focus for the remaining types. FocusOn remembers the control, so a pad taken up
      // again returns to it while it is still navigable.
      FocusOn(nullptr);
  }
}

void UIMenu::ScrollTo(Ref<IUINavigable> navigable, bool snap) {
  forceScrollToNavigable(navigable, snap);
}

DECLARE(UIMenuAutoAdder) { FIELDS(menu); }

void UIMenuAutoAdder::OnEnable() { menu->OpenMenu(); }

void UIMenuAutoAdder::OnDisable() {
  const Ref<UIManager> manager = UIManager::Instance();
  // A menu already closed in another way, such as by its back button, is off the stack; closing it
  // again would raise onClosed twice.
  if (manager && manager->StackContains(*menu)) menu->CloseMenu();
}

}  // namespace skerwind
