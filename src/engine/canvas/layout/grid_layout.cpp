#include "engine/canvas/layout/grid_layout.h"

namespace engine {
namespace {

constexpr float kFitTolerance = 0.001f;

int DivideUp(int count, int groups) { return (count + groups - 1) / groups; }

}  // namespace

DECLARE(GridLayout) { FIELDS(cellSize, spacing, columns, rows); }

float GridLayout::Span(int axis, int cells) const {
  return cells * cellSize[axis] + std::max(cells - 1, 0) * spacing[axis];
}

Vec2Int GridLayout::CellCounts() const {
  const int count = PlacedChildren().size();
  if (count == 0) return {0, 0};
  int across =
      FloorToInt((InnerSize(kHorizontal) + spacing.x + kFitTolerance) / (cellSize.x + spacing.x));
  if (rows > 0) across = DivideUp(count, rows);
  if (columns > 0) across = columns;
  across = Clamp(across, 1, count);
  return {across, DivideUp(count, across)};
}

LayoutSize GridLayout::MeasureLayout(int axis) const {
  const float border = padding.Total(axis);
  if (axis == kHorizontal && columns <= 0 && rows <= 0) {
    const int square = CeilToInt(std::sqrt(float(PlacedChildren().size())));
    return {border + cellSize.x, border + Span(axis, square)};
  }
  const float size = border + Span(axis, CellCounts()[axis]);
  return {size, size};
}

void GridLayout::ApplyLayout(int axis) {
  const Vec2Int counts = CellCounts();
  const float start = AlignedInset(axis, Span(axis, counts[axis]));
  int index = 0;
  for (const auto& child : PlacedChildren()) {
    const int cell = axis == kHorizontal ? index % counts.x : index / counts.x;
    child->SetInsetAndSize(axis, start + cell * (cellSize + spacing)[axis], cellSize[axis]);
    ++index;
  }
}

}  // namespace engine
