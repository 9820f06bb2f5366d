/*
 * Joins a choice widget to the menu that lists its choices. SetPopup ties the two together, and a
 * click on the widget opens the menu, which fills itself from the widget's current values with
 * pooled options. A click on an option comes back through the menu's ClickHandler, which sets the
 * widget's value and closes the menu. The widget's own label follows through its value events, so
 * it is right whether the value came from the list or from a step.
 */
#include "game/uikit/widgets/popup_widget.h"

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/scroll_view.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "game/foundation/audio/sound_id.h"
#include "game/input/menus/ui_menu_focus_scroller.h"
#include "game/input/menus/ui_navigable.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/uikit/layout/child_layouts.h"
#include "game/uikit/visibility/ui_behavior_delegates.h"
#include "game/uikit/widgets/popup_widget_option.h"

namespace skerwind {

DECLARE(PopupWidget) {
  FIELDS(value);
  OPERATIONS(ClickHandler);
}

PopupWidget& PopupWidget::SetPopup(Ref<PopupWidget_Popup> newPopup) {
  popup = newPopup;
  if (popup) popup->Setup(this);
  // The handlers are added once, even if the popup is replaced later. They serve the label, so
  // they are needed without a popup too.
  if (!std::exchange(listening, true)) {
    onValueChanged.Add(this, &Self::OnValueChanged);
    onForceUpdate.Add(this, &Self::OnValueChanged);
  }
  OnValueChanged(GetValue());
  return *this;
}

void PopupWidget::OnValueChanged(int idx) {
  if (!value) return;
  // An index outside the list, as with an empty one, clears the label.
  value->SetText(idx >= 0 && idx < std::ssize(values) ? values[idx] : std::string());
}

void PopupWidget::ClickHandler() {
  if (!popup) return;
  popup->OpenMenu();
  SoundWrapper::PostEvent(SuccessAudio());
}

DECLARE(PopupWidget_Popup) {
  FIELDS(titleText, titleLocalize, maxSize, box);
  OPERATIONS(HandleClickOff);
}

void PopupWidget_Popup::Setup(Ref<PopupWidget> owner) {
  widget = owner;
  visibility = GetComponent<IUIVisibility>();
  if (visibility) visibility->SetVisible(false, true);
  const std::vector<Ref<PopupWidgetOption>> examples =
      GetComponentsInChildren<PopupWidgetOption>(Inactive::Include);
  // The options found among the children become the pool's examples on the first call that finds
  // some. Until then the pool stays uninitialised and OpenMenu does nothing.
  if (!examples.empty() && !options.IsInitialized()) options.Init(examples);
  if (options.IsInitialized()) options.ExpandTo(std::ssize(widget->values));
  // The title copies the widget's term when its label is localized, and otherwise its plain text.
  // It is read here only, so a label changed later needs another Setup.
  if (widget->localize && widget->localize->IsEnabled() && titleLocalize) {
    titleLocalize->SetTerm(widget->localize->Term());
    titleLocalize->SetEnabled(true);
  } else if (titleText && widget->label) {
    if (titleLocalize) titleLocalize->SetEnabled(false);
    titleText->SetText(widget->label->GetText());
  }
  scroller = GetComponentInChildren<UIMenuFocusScroller>(Inactive::Include);
  if (const Ref<UiBehaviorDelegates> delegates = GetComponent<UiBehaviorDelegates>();
      delegates && !std::exchange(listening, true)) {
    delegates->onDimensionsChange.Add(this, &Self::UpdateSizeAndPos);
  }
}

void PopupWidget_Popup::OpenMenu() {
  if (!widget || !options.IsInitialized()) return;
  // The options of the last opening stay in use after closing and go back here, before new ones
  // are drawn.
  options.ReturnAll();
  currentOption = {};
  const int current = widget->GetValue();
  for (int i = 0; i < std::ssize(widget->values); ++i) {
    const Ref<PopupWidgetOption> option = options.GetInstance();
    option->Setup(this, i, widget->values[i], widget->wantsLocalizedValues);
    // Sending each option to the end in turn puts them in the order of the values, whatever order
    // the pool hands them out in.
    option->transform->SetSiblingIndex(option->transform->Parent()->ChildCount());
    if (i == current) {
      option->SetSelected(true);
      currentOption = option;
    }
  }
  UIMenu::OpenMenu();
  if (visibility) visibility->SetVisible(true);
  // The layouts have to be settled first, since the box takes its height from the content's and
  // the scroll depends on where the options stand.
  ForceChildLayoutUpdates(*transform);
  UpdateSizeAndPos();
  if (scroller && currentOption) {
    scroller->ScrollTo(currentOption->GetComponent<IUINavigable>(), true);
  }
}

void PopupWidget_Popup::CloseMenu() {
  if (visibility) visibility->SetVisible(false);
  UIMenu::CloseMenu();
}

Ref<IUINavigable> PopupWidget_Popup::GetDefaultNavigable() {
  if (const Ref<IUINavigable> last = GetLastNavigable()) return last;
  RefreshNavigables();
  // The option set up for the value, not the one at the value's place in the list: the owner may
  // have taken options out of the pool, and then places and values no longer match.
  if (currentOption && std::ranges::count(options.InUse(), currentOption) > 0) {
    if (const Ref<IUINavigable> navigable = currentOption->GetComponent<IUINavigable>())
      return navigable;
  }
  return GetFirstNavigable(false);
}

void PopupWidget_Popup::ClickHandler(int i) {
  if (widget) widget->SetValueHandler(i);
  // This clears the clicked option too, which marks itself again once this method has returned.
  for (const Ref<PopupWidgetOption>& option : options.InUse()) {
    if (option) option->SetSelected(false);
  }
  CloseMenu();
}

void PopupWidget_Popup::HandleClickOff() { HandleBackButton(); }

void PopupWidget_Popup::UpdateSizeAndPos() {
  if (!widget || !scrollRect || !scrollRect->content || !box || !maxSize) return;
  const float contentHeight = scrollRect->content->Size().y;
  const float viewportHeight = scrollRect->View()->Size().y;
  const float boxHeight = box->Size().y;
  // What the box has beyond the viewport is its frame, and that is added to the content. With
  // content 300, viewport 200 and box 240 the frame is 40 and the box wants 340; a maximum of 320
  // cuts it to that, and the list scrolls.
  box->SetSize(1, std::min(contentHeight + (boxHeight - viewportHeight), maxSize->Size().y));
  box->transform->SetPosition(
      Vec3(widget->transform->Position().x, maxSize->transform->Position().y, 0));
}

}  // namespace skerwind
