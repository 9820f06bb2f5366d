#pragma once

#include <vector>

#include "engine/canvas/graphics/vertex_list.h"
#include "engine/core/asset.h"
#include "game/prelude.h"

namespace skerwind {

/// The outline of an interface shape: a few points placed in a rectangle, repeated `rotations`
/// times round its centre and optionally mirrored. A `PolygonStyle` turns the outline into a mesh.
class UiPolygon : public Asset {
 public:
  REFLECT(UiPolygon, Asset);

  enum class MirrorMode {
    None,
    X,  ///< Each copy is followed by its mirror image across its own x axis.
    Y,  ///< The same across y; every point is also reflected about the centre line.
  };

  /// A corner: `anchor` is a fraction of the rectangle, (0, 0) its lower left, and `pos` an
  /// offset from there in canvas units.
  struct Point {
    REFLECT_FIELDS(Point, pos, anchor);

    Point() = default;
    Point(Vec2 pos, Vec2 anchor) : pos(pos), anchor(anchor) {}

    Vec2 GetPosInRect(const Rect& rect) const { return rect.Min() + anchor * rect.Size() + pos; }
    Vec4 vector4() const { return {pos, anchor}; }
    void vector4(Vec4 value) {
      pos = {value.x, value.y};
      anchor = {value.z, value.w};
    }
    /// Both parts, with `t` clamped to 0..1.
    static Point Lerp(const Point& p0, const Point& p1, float t);

    Vec2 pos{0};
    Vec2 anchor{0};
  };

  static constexpr Vec2 half{0.5f, 0.5f};
  /// A walk that has not reached its vertex count by then gives up.
  static constexpr int kMaxPasses = 1000;

  /// Appends the closed outline: one vertex per corner and the first corner again, carrying the
  /// mitred outward direction in the normal, the incoming edge's normal in the tangent and the
  /// distance walked in uv0.x. The points are taken turned half a turn about the centre. A radial
  /// walk starts where the outline crosses below the centre, adds a vertex at each crossing of a
  /// centre line, and expects the points counter-clockwise.
  void Populate(VertexList& vertices, const Rect& rect, bool radial) const;
  /// Appends the points as they stand, one white vertex each, without copies or triangles.
  void PupulateRaw(VertexList& vertices, const Rect& rect) const;

  std::vector<Point> points;
  MirrorMode mirrorMode = MirrorMode::None;
  int rotations = 4;
};

}  // namespace skerwind
