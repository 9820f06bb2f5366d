/*
 * Keeps one copy of the template for each choice and treats the choice shown as a point moving
 * along the line of indices. The widget's events set the target, LateUpdate moves the current
 * value towards it, and UpdateVisibility turns that value into the one or two copies on show. On a
 * cycling list the target may lie outside the index range for a while, and the value is wrapped
 * when it is drawn and when the next target is set.
 */
#include "game/uikit/widgets/multi_select_widget_decorator.h"

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/core/time.h"
#include "game/foundation/scene/scene_object_extensions.h"
#include "game/input/menus/ui_interactable.h"

namespace skerwind {

DECLARE(MultiSelectWidget_Decorator) {
  FIELDS(widget, valueReference, decrementClick, incrementClick);
}

MultiSelectWidget_Decorator::ValueInstance::ValueInstance(const Ref<RectTransform>& element)
    : elementRect(element),
      sceneObject(element->sceneObject),
      text(element->GetComponent<Text>()),
      localize(element->GetComponent<Localize>()) {}

void MultiSelectWidget_Decorator::OnWidgetInit(Widget&) {
  if (!widget || !valueReference) return;
  const Ref<Transform> parent = valueReference->transform->Parent();
  for (const std::string& value : widget->values) {
    ValueInstance& instance = instances.emplace_back(InstantiateChild(parent, valueReference));
    instance.sceneObject->SetActive(false);
    if (widget->wantsLocalizedValues && instance.localize) {
      instance.localize->SetTerm(value);
      instance.localize->SetEnabled(true);
    } else {
      // The localizer is switched off before the plain text is written, so that it does not put
      // its own term there.
      if (instance.localize) instance.localize->SetEnabled(false);
      if (instance.text) instance.text->SetText(value);
    }
  }
  valueReference->sceneObject->SetActive(false);
  if (const Ref<Text> text = valueReference->GetComponent<Text>()) defaultColor = text->GetColor();
  // The handlers are added once, however often the widget is initialised, and OnDestroy takes off
  // the same three.
  if (!std::exchange(subscribed, true)) {
    widget->onValueChanged.Add(this, &Self::SetTarget);
    widget->onForceUpdate.Add(this, &Self::SetTarget);
    widget->onForceUpdate.Add(this, &Self::SnapToTarget);
  }
}

void MultiSelectWidget_Decorator::OnDestroy() {
  if (!widget || !subscribed) return;
  widget->onValueChanged.Remove(this, &Self::SetTarget);
  widget->onForceUpdate.Remove(this, &Self::SetTarget);
  widget->onForceUpdate.Remove(this, &Self::SnapToTarget);
}

void MultiSelectWidget_Decorator::SetTarget(int idx) {
  const float n = static_cast<float>(instances.size());
  targetValue = static_cast<float>(idx);
  // The last slide may have ended outside the list, at -1 or at n. This brings it back into [0, n)
  // without changing what is shown: with four choices, -1 becomes 3.
  if (n > 0) currentValue = std::fmod(currentValue + n, n);
  if (!widget->incrementsCycle) {
    if (decrementClick) decrementClick->SetDisabled(idx == widget->min);
    if (incrementClick) incrementClick->SetDisabled(idx == widget->max);
    return;
  }
  if (decrementClick) decrementClick->SetDisabled(false);
  if (incrementClick) incrementClick->SetDisabled(false);
  const float c = targetValue - currentValue;
  const float s = Sign(c);
  // The way round the end is taken only when it is strictly shorter. With four choices, going from
  // 0 to 3 turns the target into -1, one step back instead of three forward. With two choices both
  // ways are equal and the direct one stays.
  if (std::abs(targetValue - s * n - currentValue) < std::abs(c)) targetValue -= s * n;
}

void MultiSelectWidget_Decorator::SnapToTarget(int value) {
  SetTarget(value);
  // With both values equal LateUpdate returns at once, so the copies have to be refreshed here.
  currentValue = targetValue;
  UpdateVisibility();
}

void MultiSelectWidget_Decorator::UpdateVisibility() {
  const int n = static_cast<int>(instances.size());
  if (n == 0) return;
  const float a = std::fmod(currentValue + static_cast<float>(n), static_cast<float>(n));
  // With four choices and a current value of -0.25, a is 3.75: choice 3 is leaving with d = 0.75
  // and alpha 0.4375, and choice 0 is arriving with d = -0.25 and alpha 0.9375. On a whole number
  // both indices are the same and that copy is centred at full alpha.
  const int lo = FloorToInt(a) % n;
  const int hi = CeilToInt(a) % n;
  const float f = a - std::floor(a);
  for (int i = 0; i < n; ++i) {
    const ValueInstance& instance = instances[i];
    if (i != lo && i != hi) {
      instance.sceneObject->SetActive(false);
      continue;
    }
    instance.sceneObject->SetActive(true);
    const float d = i == lo ? f : f - 1;
    instance.elementRect->SetPivot({0.5f + 0.3f * d, instance.elementRect->Pivot().y});
    if (instance.text)
      instance.text->SetColor(defaultColor.WithAlpha(defaultColor.a * (1 - d * d)));
  }
}

void MultiSelectWidget_Decorator::LateUpdate() {
  if (currentValue == targetValue) return;
  const float dt = std::min(Time::UnscaledDelta(), kLongestStep);
  currentValue = Lerp(currentValue, targetValue, kLerpRate * dt);
  // The blend above covers a share of what is left, at most 0.275 a frame, and would only creep up
  // on the target. This constant step, at most 0.15 of a choice, closes the gap so that the
  // equality test can end the animation.
  currentValue = MoveTowards(currentValue, targetValue, kSpeed * dt);
  UpdateVisibility();
}

}  // namespace skerwind
