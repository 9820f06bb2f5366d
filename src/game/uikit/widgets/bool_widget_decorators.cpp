/*
 * Keeps a picture of a bool widget up to date. The base class owns the subscription and passes
 * values to the virtual Refresh, so a subclass only has to draw.
 */
#include "game/uikit/widgets/bool_widget_decorators.h"

#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/text/text.h"

namespace skerwind {

DECLARE(BoolWidgetDecorator) { FIELDS(widget); }

void BoolWidgetDecorator::OnStart() {
  if (!widget) return;
  widget->onValueChanged.Add(this, &Self::Refresh);
  widget->onForceUpdate.Add(this, &Self::Refresh);
  // The events report later updates only, so the starting value is drawn here.
  Refresh(widget->GetValue());
}

void BoolWidgetDecorator::OnDestroy() {
  if (!widget) return;
  // The handlers point at this object and must go before it does.
  widget->onValueChanged.Remove(this, &Self::Refresh);
  widget->onForceUpdate.Remove(this, &Self::Refresh);
}

DECLARE(BoolWidget_CheckboxDecorator) { FIELDS(checkmark); }

void BoolWidget_CheckboxDecorator::Refresh(bool newValue) {
  if (checkmark) checkmark->sceneObject->SetActive(newValue);
}

DECLARE(BoolWidget_ToggleButtonDecorator) { FIELDS(yesNoText, falseTextColor); }

void BoolWidget_ToggleButtonDecorator::Refresh(bool newValue) {
  if (!yesNoText) return;
  yesNoText->SetText(newValue ? "Y" : "N");
  yesNoText->SetColor(newValue ? kBlack : falseTextColor);
}

}  // namespace skerwind
