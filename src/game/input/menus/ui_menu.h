#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/input/controller.h"
#include "game/foundation/time/frame_time_stamp.h"
#include "game/input/menus/ui_pad_action.h"
#include "game/prelude.h"

namespace engine {
class ScrollView;
}

namespace skerwind {

class IUINavigable;
class UIActionListener;

/// The base of every menu and screen: a component on the screen's root object. It enters the
/// `UIManager`'s stack when it opens, has the focus while it is on top, and moves the focus among
/// the navigables below its object. Overrides of the virtual steps call the base's.
class UIMenu : public Component {
 public:
  REFLECT(UIMenu, Component);

  static constexpr int poolSize = 32;

  /// While it blocks, the manager hands it nothing, default focus refuses, and its controls ignore
  /// the pointer.
  virtual bool BlockingInput() const { return blockingInput; }
  virtual void SetBlockingInput(bool value) { blockingInput = value; }
  virtual void OpenMenu();
  virtual void CloseMenu();
  virtual void OnGainedFocus() { gainedFocusTime = FrameTimeStamp::Now(); }
  virtual void OnLostFocus() { lostFocusTime = FrameTimeStamp::Now(); }
  /// Closes the menu. Its answer tells the common back button whether the request was handled.
  virtual bool HandleBackButton();
  /// `direction` has a length of 1.
  virtual void Navigate(Vec2 direction);
  /// Nothing lay in that direction. False sounds the error.
  virtual bool HandleNavigationFail(Ref<IUINavigable> current, Vec2 direction) { return false; }
  /// The focused navigable, else the last one, else the first in hierarchy order.
  virtual Ref<IUINavigable> GetDefaultNavigable();

  bool IsOpen() const { return isOpen; }
  bool IsFocussed() const { return isFocussed; }
  bool EnableTabNavigation() const { return enableBumperNavigation; }
  bool WantsBackButton() const { return wantsBackButton; }
  bool ParentCloseAllowed() const { return parentCloseAllowed; }
  bool RememberFocusOnClose() const { return rememberFocusOnClose; }
  bool KeepInFocus() const { return keepInFocus; }

  /// Null when nothing has the focus, or when it is gone.
  Ref<IUINavigable> GetCurrentNavigable() const;
  Ref<IUINavigable> GetLastNavigable() const;
  /// Null drops the focus, which then becomes the last navigable.
  void FocusOn(Ref<IUINavigable> navigable);
  /// Sounds the error, and changes nothing, while the menu blocks input.
  void FocusDefault();
  /// To the best-placed navigable within 60 degrees of the direction.
  void MoveFocus(Vec2 direction);
  /// Only the manager calls these three.
  void SetFocussed(bool focus);
  void OnUIActionPressed(EUIPadAction action);
  void OnControllerTypeChanged(ControllerType type);
  /// An enabled listener of that action on an active object takes it first.
  bool TryTriggerActionListener(EUIPadAction action);
  /// What the menu does by itself: tabs, back, submit.
  bool HandleSpecialAction(EUIPadAction action);

  void RefreshNavigables();
  void RefreshActionListeners();
  void Refresh() {
    RefreshNavigables();
    RefreshActionListeners();
  }
  /// The first alive navigable that accepts focus, in hierarchy order.
  Ref<IUINavigable> GetFirstNavigable(bool refresh = true);
  const std::vector<Ref<IUINavigable>>& Navigables() const { return navigables; }

  /// Higher for a candidate nearer the direction and nearer in distance; the lowest float for one
  /// that lies more than 60 degrees off it, or in the same place.
  static float GetWeight(Vec2 current, Vec2 candidate, Vec2 direction);

  /// Asks the menu's focus scroller to bring it into view.
  void ScrollTo(Ref<IUINavigable> navigable, bool snap);
  void ResetLastNavigable() { lastNavigable = {}; }

  /// A menu that goes while it is open leaves the stack, so the one below gets the focus.
  void OnDestroy() override;

  bool enableBumperNavigation = false;  ///< The tab actions move the focus left and right.
  bool wantsBackButton = true;
  bool autoCloseChildren = false;  ///< Closing it also closes the menus above it.
  bool parentCloseAllowed = true;  ///< It closes when a menu below closes with its children.
  bool rememberFocusOnClose = false;
  /// While it is on top, a menu that opens without this flag goes in below it.
  bool keepInFocus = false;
  Ref<ScrollView> scrollRect;  ///< For menus that scroll; the base does not use it.

  Event<> onGainedFocus;
  Event<> onLostFocus;
  Event<bool> onFocusChanged;
  Event<> onOpened;
  Event<> onClosed;
  Event<Ref<IUINavigable>> onFocusedNavigableChanged;
  Event<Ref<IUINavigable>, bool> forceScrollToNavigable;

  // Derived menus read these to ignore input in the frame of a change.
  FrameTimeStamp openTime = FrameTimeStamp::NegativeInfinity();
  FrameTimeStamp gainedFocusTime = FrameTimeStamp::NegativeInfinity();
  FrameTimeStamp lostFocusTime = FrameTimeStamp::NegativeInfinity();
  FrameTimeStamp closeTime = FrameTimeStamp::NegativeInfinity();

 protected:
  bool blockingInput = false;

 private:
  std::vector<Ref<IUINavigable>> navigables;
  std::vector<Ref<UIActionListener>> actionListeners;
  Ref<IUINavigable> currentNavigable;
  Ref<IUINavigable> lastNavigable;
  bool isOpen = false;
  bool isFocussed = false;
};

/// Opens its menu while its object is on, and closes it when that goes off.
class UIMenuAutoAdder : public Component {
 public:
  REFLECT(UIMenuAutoAdder, Component);

  void OnCreate() override { menu = GetComponent<UIMenu>(); }
  void OnEnable() override;
  void OnDisable() override;

  Ref<UIMenu> menu;
};

}  // namespace skerwind
