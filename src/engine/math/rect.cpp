/*
 * Edge moves, tests and mappings for rectangles, all worked out from the low corner and size.
 */
#include "engine/math/rect.h"

namespace engine {

void Rect::SetXMin(float value) {
  // Must come before x changes, since XMax() is derived from it.
  width = XMax() - value;
  x = value;
}

void Rect::SetYMin(float value) {
  height = YMax() - value;
  y = value;
}

bool Rect::Contains(Vec2 point) const {
  return point.x >= x && point.x < XMax() && point.y >= y && point.y < YMax();
}

bool Rect::Overlaps(const Rect& other) const {
  return other.XMax() > x && other.x < XMax() && other.YMax() > y && other.y < YMax();
}

Rect Rect::Intersection(const Rect& other) const {
  const Vec2 min = glm::max(Min(), other.Min());
  // Spans 0..2 and 5..6 give min 5 and raise max from 2 to 5, so the width is 0, not negative.
  return FromMinMax(min, glm::max(min, glm::min(Max(), other.Max())));
}

Vec2 Rect::NormalizedToPoint(Vec2 normalized) const {
  return {Lerp(x, XMax(), normalized.x), Lerp(y, YMax(), normalized.y)};
}

Vec2 Rect::PointToNormalized(Vec2 point) const {
  return {InverseLerp(x, XMax(), point.x), InverseLerp(y, YMax(), point.y)};
}

}  // namespace engine
