#pragma once

#include "engine/math/vector.h"

namespace engine {

/// A rectangle given by its lowest corner and its size, which may be negative.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height)
      : x(x), y(y), width(width), height(height) {}
  constexpr Rect(Vec2 position, Vec2 size) : Rect(position.x, position.y, size.x, size.y) {}
  static constexpr Rect FromMinMax(Vec2 min, Vec2 max) { return {min, max - min}; }

  constexpr float XMin() const { return x; }
  constexpr float YMin() const { return y; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {XMax(), YMax()}; }
  constexpr Vec2 Size() const { return {width, height}; }
  constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }

  /// These move an edge or corner and leave the opposite one where it is.
  void SetXMin(float value);
  void SetYMin(float value);
  void SetXMax(float value) { width = value - x; }
  void SetYMax(float value) { height = value - y; }
  void SetMin(Vec2 min) { *this = FromMinMax(min, Max()); }
  void SetMax(Vec2 max) { *this = FromMinMax(Min(), max); }
  /// Keeps the lowest corner.
  void SetSize(Vec2 size) { *this = {Min(), size}; }
  /// These keep the size.
  void SetPosition(Vec2 position) { *this = {position, Size()}; }
  void SetCenter(Vec2 center) { SetPosition(center - Size() / 2.0f); }

  /// The low edges are inside, the high edges outside.
  bool Contains(Vec2 point) const;
  /// Touching is not overlapping.
  bool Overlaps(const Rect& other) const;
  /// The shared area, of size zero on an axis where there is none.
  Rect Intersection(const Rect& other) const;

  /// From 0..1 across the rectangle to a point and back; both clamp.
  Vec2 NormalizedToPoint(Vec2 normalized) const;
  Vec2 PointToNormalized(Vec2 point) const;

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine

/// Prints "(x, y, width, height)".
template <>
struct fmt::formatter<engine::Rect> : fmt::formatter<glm::vec4> {
  auto format(const engine::Rect& rect, fmt::format_context& context) const {
    return fmt::formatter<glm::vec4>::format({rect.Min(), rect.Size()}, context);
  }
};
