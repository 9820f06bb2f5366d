/*
 * Cuts a rectangle into adjoining strips by walking a corner along one axis, 0 for columns and 1
 * for rows. Equal parts go through the same path as equal weights.
 */
#include "game/uikit/layout/rect_extensions.h"

namespace skerwind {
inline namespace RectExtensions {
namespace {

std::vector<Rect> Split(const Rect& rect, int axis, std::span<float> sizes) {
  float fixed = 0;
  float weights = 0;
  for (const float size : sizes) (size >= 0 ? fixed : weights) += size;

  std::vector<Rect> parts;
  Vec2 corner = rect.Min();
  Vec2 extent = rect.Size();
  for (float& size : sizes) {
    // Both `size` and `weights` are negative, so the quotient is positive: a width of 500 with
    // sizes 100, -1 and -3 leaves 400, shared as 100 and 300. A size of 0 counts as fixed, so
    // `weights` cannot be 0 here.
    if (size < 0) size = (rect.Size()[axis] - fixed) * size / weights;
    extent[axis] = size;
    parts.emplace_back(corner, extent);
    corner[axis] += size;
  }
  return parts;
}

std::vector<Rect> SplitEvenly(const Rect& rect, int axis, int count) {
  std::vector<float> weights(count, -1);
  return Split(rect, axis, weights);
}

}  // namespace

std::vector<Rect> SplitHorizontal(const Rect& rect, std::span<float> sizes) {
  return Split(rect, 0, sizes);
}
std::vector<Rect> SplitVertical(const Rect& rect, std::span<float> sizes) {
  return Split(rect, 1, sizes);
}
std::vector<Rect> SplitHorizontal(const Rect& rect, int count) {
  return SplitEvenly(rect, 0, count);
}
std::vector<Rect> SplitVertical(const Rect& rect, int count) { return SplitEvenly(rect, 1, count); }

}  // namespace RectExtensions
}  // namespace skerwind
