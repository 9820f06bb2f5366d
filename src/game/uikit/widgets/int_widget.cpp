/*
 * Steps a whole number inside its range. The increment and decrement handlers choose between
 * clamping and cycling, and both ways end in SetValueHandler.
 */
#include "game/uikit/widgets/int_widget.h"

namespace skerwind {

DECLARE(IntWidget) {
  FIELDS(min, max, stepSize, incrementsCycle, percentDisplay);
  OPERATIONS(DecrementHandler, IncrementHandler);
  // Content binds the click of a cycling widget to the step without an argument.
  declare.template Operation<static_cast<void (Self::*)()>(&Self::CycleHandler)>("CycleHandler");
}

IntWidget& IntWidget::SetMinMax(int newMin, int newMax) {
  min = newMin;
  max = newMax;
  SetValueHandler(Clamp(GetValue(), min, max));
  // Listeners have to redraw even if the value stayed the same, since being at an end depends on
  // the new limits.
  ForceUpdate();
  return *this;
}

IntWidget& IntWidget::SetStepSize(int newStepSize) {
  stepSize = newStepSize;
  return *this;
}

IntWidget& IntWidget::SetIncrementCycling(bool enabled) {
  incrementsCycle = enabled;
  return *this;
}

void IntWidget::DecrementHandler() {
  if (incrementsCycle) {
    CycleHandler(-stepSize);
  } else {
    ChangeValueHandler(-stepSize);
  }
}

void IntWidget::IncrementHandler() {
  if (incrementsCycle) {
    CycleHandler(stepSize);
  } else {
    ChangeValueHandler(stepSize);
  }
}

void IntWidget::ChangeValueHandler(int valueChange) {
  // With max 100, a step of 5 from 98 gives 100.
  SetValueHandler(Clamp(GetValue() + valueChange, min, max));
}

void IntWidget::CycleHandler(int valueChange) {
  const int next = GetValue() + valueChange;
  // The overshoot is dropped, not carried over: in 0 to 100, 90 plus 30 gives 0, and 10 minus 30
  // gives 100.
  SetValueHandler(next > max ? min : next < min ? max : next);
}

}  // namespace skerwind
