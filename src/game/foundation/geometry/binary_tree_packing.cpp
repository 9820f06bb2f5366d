/*
 * Places one padded rectangle at a time, in the free gap that fits it most tightly or else in a
 * new column at the right end. Filling a gap cuts what is left into at most two gaps that do not
 * overlap. Gaps are never merged again.
 */
#include "game/foundation/geometry/binary_tree_packing.h"

namespace skerwind {

Rect BinaryTreePacking::Place(Vec2 size) {
  // Padding goes on all four sides, so neighbours stand at least 2 * padding apart.
  const Vec2 padded = size + 2 * padding;
  const auto gap = TightestGap(padded);
  const Vec2 corner = gap != gaps.end() ? FillGap(gap, padded) : StartColumn(padded);
  return {corner + padding, size};
}

std::vector<Rect>::iterator BinaryTreePacking::TightestGap(Vec2 size) {
  auto best = gaps.end();
  float leastSlack = kInfinity;
  for (auto gap = gaps.begin(); gap != gaps.end(); ++gap) {
    const float slack = std::min(gap->width - size.x, gap->height - size.y);
    // Negative slack means that the gap is too small in some direction. On a tie the earlier gap
    // wins.
    if (slack >= 0 && slack < leastSlack) {
      best = gap;
      leastSlack = slack;
    }
  }
  return best;
}

Vec2 BinaryTreePacking::FillGap(std::vector<Rect>::iterator place, Vec2 size) {
  // Copied first, because the erase below invalidates the iterator.
  const Rect gap = *place;
  gaps.erase(place);
  const auto keep = [&](const Rect& rest) {
    if (rest.width > 0 && rest.height > 0) gaps.push_back(rest);
  };
  // The larger leftover gets the corner that both could claim.
  const Vec2 left = gap.Size() - size;
  // A 4x6 item in a 10x8 gap leaves 6 across and 2 upward, so the right piece is 6x8 and the upper
  // one 4x2.
  if (left.x < left.y) {
    keep({gap.x + size.x, gap.y, left.x, size.y});
    keep({gap.x, gap.y + size.y, gap.width, left.y});
  } else {
    keep({gap.x, gap.y + size.y, size.x, left.y});
    keep({gap.x + size.x, gap.y, left.x, gap.height});
  }
  return gap.Min();
}

Vec2 BinaryTreePacking::StartColumn(Vec2 size) {
  const Vec2 corner(width, 0);
  // The item stands at the bottom of its column, and the space above it becomes a gap.
  if (height > size.y) gaps.emplace_back(corner.x, size.y, size.x, height - size.y);
  width += CeilToInt(size.x);
  return corner;
}

}  // namespace skerwind
