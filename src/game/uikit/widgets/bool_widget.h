#pragma once

#include "game/uikit/widgets/value_widget.h"

namespace skerwind {

/// An on/off value. A click flips it; left and right do not.
class BoolWidget : public ValueWidget<bool> {
 public:
  REFLECT(BoolWidget, Widget);

  /// Bound to the click of the control on the widget's object.
  void ToggleHandler() { SetValueHandler(!GetValue()); }
};

}  // namespace skerwind
