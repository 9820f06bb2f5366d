#pragma once

#include "game/uikit/widgets/value_widget.h"

namespace skerwind {

/// A whole number from `min` to `max`, both included.
class IntWidget : public ValueWidget<int> {
 public:
  REFLECT(IntWidget, Widget);

  int min = 0;
  int max = 100;
};

}  // namespace skerwind
