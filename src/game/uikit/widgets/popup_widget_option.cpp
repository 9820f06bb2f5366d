/*
 * Shows one choice and reports a click on it to the popup that owns it. The pool readies it once,
 * each opening gives it a new text and click action through Setup, and going back to the pool
 * clears its mark.
 */
#include "game/uikit/widgets/popup_widget_option.h"

#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "game/input/menus/ui_interactable.h"
#include "game/uikit/animators/distance_field_animator.h"
#include "game/uikit/animators/polygon_animator.h"
#include "game/uikit/widgets/popup_widget.h"

namespace skerwind {

DECLARE(PopupWidgetOption) {
  FIELDS(text, localize);
  OPERATIONS(ClickHandler);
}

void PopupWidgetOption::SetPool() {
  interactible = GetComponent<UIInteractable>();
  // Only one animator is readied, and the polygon one wins if both are present.
  if (const Ref<PolygonAnimator> polygon = GetComponent<PolygonAnimator>()) {
    polygon->MaybeInitialize();
  } else if (const Ref<DistanceFieldAnimator> animator = GetComponent<DistanceFieldAnimator>()) {
    animator->MaybeInitialize();
  }
}

void PopupWidgetOption::OnRemoved() {
  DefaultPoolableMono::OnRemoved();
  SetSelected(false);
}

void PopupWidgetOption::Setup(Ref<PopupWidget_Popup> owner, int i, const std::string& value,
                              bool wantsLocalized) {
  if (wantsLocalized && localize) {
    localize->SetTerm(value);
    localize->SetEnabled(true);
  } else {
    if (localize) localize->SetEnabled(false);
    if (text) text->SetText(value);
  }
  // Each Setup replaces the action, so a reused option reports its new index and not the one it
  // had before.
  onClick = {this, [this, owner, i] {
               if (owner) owner->ClickHandler(i);
               // The owner clears the mark on all options in use, so this one has to be set after
               // that call.
               SetSelected(true);
             }};
}

void PopupWidgetOption::ClickHandler() {
  if (onClick) onClick();
}

void PopupWidgetOption::SetSelected(bool selected) {
  if (interactible) interactible->SetSelected(selected);
}

}  // namespace skerwind
