#pragma once

#include "engine/canvas/layout/layout_group.h"

namespace engine {

/// Places children in cells of one size, row by row from the top left.
class GridLayout : public LayoutGroup {
 public:
  REFLECT(GridLayout, LayoutGroup);

  LayoutSize MeasureLayout(int axis) const override;
  void ApplyLayout(int axis) override;

  /// Columns and rows in use, at its present width.
  Vec2Int CellCounts() const;

  Vec2 cellSize{100};
  Vec2 spacing{0};
  int columns = 0;  ///< With 0, as many as `rows` needs, or else as many as fit.
  int rows = 0;

 private:
  float Span(int axis, int cells) const;
};

}  // namespace engine
