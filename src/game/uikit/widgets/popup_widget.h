#pragma once

#include "game/foundation/pools/local_pool.h"
#include "game/input/menus/ui_menu.h"
#include "game/uikit/widgets/multi_select_widget.h"

namespace engine {
class Localize;
class RectTransform;
class Text;
}  // namespace engine

namespace skerwind {

class IUIVisibility;
class PopupWidget_Popup;
class PopupWidgetOption;
class UIMenuFocusScroller;

/// A choice widget for lists too long to step through: it shows the current choice, and a click
/// opens a small menu listing every choice. Left and right still step it while it has the focus.
class PopupWidget : public MultiSelectWidget {
 public:
  REFLECT(PopupWidget, MultiSelectWidget);

  /// Binds the popup, which then follows the widget, and shows the current choice.
  PopupWidget& SetPopup(Ref<PopupWidget_Popup> newPopup);
  Ref<PopupWidget_Popup> Popup() const { return popup; }

  /// Shows the stored text of that choice.
  void OnValueChanged(int idx);
  /// Bound to the widget's click: opens the popup.
  void ClickHandler();

  Ref<Text> value;

 private:
  Ref<PopupWidget_Popup> popup;
  bool listening = false;
};

/// The list that a popup widget opens, a menu of its own over the one that holds the widget. It
/// marks the current choice, scrolls it into view and closes when a choice or the outside is
/// clicked. The box grows with the list up to `maxSize`'s height, and stands in the widget's
/// column at `maxSize`'s height.
class PopupWidget_Popup : public UIMenu {
 public:
  REFLECT(PopupWidget_Popup, UIMenu);

  void Setup(Ref<PopupWidget> owner);
  /// Lists the widget's choices afresh, so a list that changed since is shown as it now is.
  void OpenMenu() override;
  void CloseMenu() override;
  /// The focus it had; else the current choice's option; else the first navigable.
  Ref<IUINavigable> GetDefaultNavigable() override;

  /// Picks choice `i` through the widget and closes.
  void ClickHandler(int i);
  /// Bound to a click outside the box.
  void HandleClickOff();
  void UpdateSizeAndPos();

  LocalPool<PopupWidgetOption>& Options() { return options; }
  Ref<PopupWidget> Widget() const { return widget; }

  Ref<Text> titleText;
  Ref<Localize> titleLocalize;
  Ref<RectTransform> maxSize;
  Ref<RectTransform> box;

 private:
  Ref<PopupWidget> widget;
  Ref<IUIVisibility> visibility;
  Ref<UIMenuFocusScroller> scroller;
  LocalPool<PopupWidgetOption> options;
  /// The option that shows the widget's value, as the last opening set it up.
  Ref<PopupWidgetOption> currentOption;
  bool listening = false;
};

}  // namespace skerwind
