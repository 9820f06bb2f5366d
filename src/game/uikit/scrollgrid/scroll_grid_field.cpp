/*
 * Works out how many whole copies of a field's rectangle fit towards each chosen side of its
 * parent, then lists them all as world rectangles.
 */
#include "game/uikit/scrollgrid/scroll_grid_field.h"

#include "engine/canvas/rect_transform.h"

namespace skerwind {

DECLARE(ScrollGridField) { FIELDS(left, right, up, down); }

std::vector<Rect> ScrollGridField::GetRects() const {
  const Ref<RectTransform> own = GetComponent<RectTransform>();
  const Ref<Transform> parentTransform = transform->Parent();
  const Ref<RectTransform> parent =
      parentTransform ? parentTransform->GetComponent<RectTransform>() : nullptr;
  if (!own || !parent) return {};
  const Rect r = own->BoundsIn(nullptr);
  const Rect p = parent->BoundsIn(nullptr);
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  // The budget is shared by all four directions, in the order right, left, up, down. A zero width
  // growing right uses all 100 and leaves none for the rest.
  int comparisons = 0;
  // Every comparison counts, so a rectangle of no width in a parent of any size stops in time.
  const auto grow = [&comparisons](int& extent, int step, auto fits) {
    while (comparisons < kMaxComparisons) {
      ++comparisons;
      if (!fits(extent + step)) return;
      extent += step;
    }
  };
  // With a right edge at 150, a width of 100 and the parent's edge at 450, the copies end at 250,
  // 350 and 450. The last one touches the edge and fails, so maxX is 2.
  if (right) grow(maxX, 1, [&](int k) { return r.XMax() + r.width * k < p.XMax(); });
  if (left) grow(minX, -1, [&](int k) { return r.XMin() + r.width * k > p.XMin(); });
  if (up) grow(maxY, 1, [&](int k) { return r.YMax() + r.height * k < p.YMax(); });
  if (down) grow(minY, -1, [&](int k) { return p.YMin() < r.YMin() + r.height * k; });

  std::vector<Rect> rects;
  for (int x = minX; x <= maxX; ++x) {
    for (int y = minY; y <= maxY; ++y) {
      rects.emplace_back(r.Min() + Vec2(r.width * x, r.height * y), r.Size());
    }
  }
  return rects;
}

}  // namespace skerwind
