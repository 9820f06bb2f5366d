#pragma once

#include "game/uikit/widgets/value_widget.h"

namespace skerwind {

/// A whole number from `min` to `max`, both included, stepped by `stepSize`. Without cycling a step
/// stops at the ends, which sounds the failure; with it a step past one end lands on the other.
class IntWidget : public ValueWidget<int> {
 public:
  REFLECT(IntWidget, Widget);

  /// Clamps the current value into the range through the setter, so an unchanged value sounds the
  /// failure, and then shows it afresh.
  IntWidget& SetMinMax(int newMin, int newMax);
  IntWidget& SetStepSize(int newStepSize);
  IntWidget& SetIncrementCycling(bool enabled);

  void DecrementHandler() override;
  void IncrementHandler() override;
  void ChangeValueHandler(int valueChange);
  void CycleHandler(int valueChange);
  /// Bound to a click on a cycling widget, so a tap advances it.
  void CycleHandler() { CycleHandler(stepSize); }

  int min = 0;
  int max = 100;
  int stepSize = 1;
  bool incrementsCycle = false;
  bool percentDisplay = false;  ///< Set in content: the number is shown with a percent sign.
};

}  // namespace skerwind
