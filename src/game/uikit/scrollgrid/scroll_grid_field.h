#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "game/prelude.h"

namespace skerwind {

/// A rectangle of a grid's layout that stands for one slot, or for a row or column of them: it
/// repeats itself, in whole copies, in each direction that it is set to, while the copy lies
/// strictly inside its parent's rectangle.
class ScrollGridField : public Component {
 public:
  REFLECT(ScrollGridField, Component);

  /// However large the parent, a field stops growing after this many comparisons.
  static constexpr int kMaxComparisons = 100;

  /// The slots' rectangles in world space, column by column, the field's own among them.
  std::vector<Rect> GetRects() const;

  bool left = false;
  bool right = false;
  bool up = false;
  bool down = false;
};

}  // namespace skerwind
