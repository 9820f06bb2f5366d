/*
 * Shows an int widget's number with two labels that swap roles, one fading in with the new value
 * while the other fades out with the old. Widget events only refresh the step buttons; the number
 * itself is polled in LateUpdate, which starts a transition when the value differs from the one
 * displayed. OnWidgetInit must have made both labels before that polling does anything.
 */
#include "game/uikit/widgets/int_widget_numeric_decorator.h"

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/text.h"
#include "engine/core/time.h"
#include "game/foundation/records/int_string_cache.h"
#include "game/foundation/scene/scene_object_extensions.h"
#include "game/input/menus/ui_interactable.h"

namespace skerwind {

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};

}  // namespace

DECLARE(IntWidget_NumericDecorator) {
  FIELDS(widget, numberText, decrementClick, incrementClick, horizontalMovement);
}

void IntWidget_NumericDecorator::OnWidgetInit(Widget&) {
  if (!widget || !numberText) return;
  // The original stays switched off and serves as the template for both labels.
  numberText->sceneObject->SetActive(false);
  const Ref<Transform> parent = numberText->transform->Parent();
  for (Ref<Text>& label : values) label = InstantiateChild(parent, numberText);
  // A repeated init must not subscribe a second time.
  if (!std::exchange(subscribed, true)) {
    widget->onValueChanged.Add(this, &Self::Refresh);
    widget->onForceUpdate.Add(this, &Self::Refresh);
  }
  ForceUpdate(widget->GetValue());
}

void IntWidget_NumericDecorator::OnDestroy() {
  if (!widget || !subscribed) return;
  widget->onValueChanged.Remove(this, &Self::Refresh);
  widget->onForceUpdate.Remove(this, &Self::Refresh);
}

const std::string& IntWidget_NumericDecorator::TextOf(int value) const {
  return (widget->percentDisplay ? IntStringCache::Percent() : IntStringCache::Clean()).Get(value);
}

void IntWidget_NumericDecorator::ForceUpdate(int newValue) {
  // Matching the displayed value to the widget's keeps LateUpdate from animating the first number.
  previousValue = displayValue = newValue;
  targetIdx = 0;
  if (values[0]) values[0]->SetText(TextOf(newValue));
  Updateclickables(newValue);
  CompleteAnimation();
}

void IntWidget_NumericDecorator::Refresh(int newValue) { Updateclickables(newValue); }

void IntWidget_NumericDecorator::Updateclickables(int value) {
  if (!widget) return;
  const bool cycles = widget->incrementsCycle;
  // A cycling widget can step past either end, so both buttons stay enabled.
  if (decrementClick) decrementClick->SetDisabled(!cycles && value == widget->min);
  if (incrementClick) incrementClick->SetDisabled(!cycles && value == widget->max);
}

void IntWidget_NumericDecorator::CompleteAnimation() {
  transitionAlpha = 1;
  for (int i = 0; i < 2; ++i) {
    if (values[i]) values[i]->sceneObject->SetActive(i == targetIdx);
  }
  const Ref<Text>& shown = values[targetIdx];
  if (!shown) return;
  SetPivot(shown, kCentre);
  // A transition cut off at the last frame would otherwise leave the number part-faded for good.
  SetAlpha(shown, 1);
}

void IntWidget_NumericDecorator::LateUpdate() {
  if (!widget || !values[0] || !values[1]) return;
  const int value = widget->GetValue();
  // A change during a transition waits for its end, and values in between are skipped: if 5 and
  // then 6 arrive while 3 turns into 4, the next transition goes from 4 to 6.
  if (transitionAlpha >= 1 && value != displayValue) StartTransition(value);
  // Also runs right after StartTransition, so the incoming label gets its starting alpha in the
  // same call that switches it on.
  if (transitionAlpha < 1) Animate();
}

void IntWidget_NumericDecorator::StartTransition(int value) {
  previousValue = displayValue;
  displayValue = value;
  // The label that was shown keeps its old text and becomes the outgoing one.
  targetIdx = (targetIdx + 1) % 2;
  transitionAlpha = 0;
  values[targetIdx]->SetText(TextOf(value));
  for (const Ref<Text>& label : values) {
    label->sceneObject->SetActive(true);
    SetPivot(label, kCentre);
  }
}

void IntWidget_NumericDecorator::Animate() {
  // A long frame counts as kLongestStep at most, so a hitch cannot use up more of the fade than
  // that.
  transitionAlpha += std::min(Time::UnscaledDelta(), kLongestStep) * kTransitionSpeed;
  if (transitionAlpha >= 1) {
    CompleteAnimation();
    return;
  }
  const float a = transitionAlpha;
  // Only the direction matters: 3 to 4 and 10 to 50 both give -1, a decrease gives 1.
  const float l = static_cast<float>(Clamp(previousValue - displayValue, -1, 1));
  const Ref<Text>& incoming = values[targetIdx];
  const Ref<Text>& outgoing = values[1 - targetIdx];
  SetAlpha(incoming, a);
  // Fades faster than the other label comes in: at a = 0.5 it is at 0.25, and from two thirds on
  // it is invisible.
  SetAlpha(outgoing, std::max(0.0f, 1 - 1.5f * a));
  if (horizontalMovement) {
    SetPivot(incoming, {0.5f + 0.1f * l * (1 - a), 0.5f});
    SetPivot(outgoing, {0.5f - 0.05f * l * a, 0.5f});
  } else {
    // Going up with a = 0.25, the incoming pivot is at 0.2 and the outgoing one at 0.55. The
    // incoming one reaches the centre as a nears 1, where CompleteAnimation puts it exactly.
    SetPivot(incoming, {0.5f, 0.5f + 0.4f * l * (1 - a)});
    SetPivot(outgoing, {0.5f, 0.5f - 0.2f * l * a});
  }
}

void IntWidget_NumericDecorator::SetPivot(const Ref<Text>& label, Vec2 pivot) {
  if (const Ref<RectTransform> rect = label->GetComponent<RectTransform>()) rect->SetPivot(pivot);
}

void IntWidget_NumericDecorator::SetAlpha(const Ref<Text>& label, float alpha) {
  label->SetColor(label->GetColor().WithAlpha(alpha));
}

}  // namespace skerwind
