#pragma once

#include <vector>

#include "engine/canvas/graphics/graphic.h"
#include "engine/core/reflect.h"
#include "game/prelude.h"

namespace engine {
class Sprite;
}

namespace skerwind {

/// A textured ribbon along a chain of cubic Bezier segments. Each control point may be pinned to
/// another element's rectangle; whoever moves those marks the vertices dirty. The sprite repeats
/// along the ribbon and its colour is the graphic's.
class SimpleCurve : public Graphic {
 public:
  REFLECT(SimpleCurve, Graphic);

  /// A place in the unit square of a rectangle, with an offset in canvas units and a Bezier handle.
  struct Point {
    REFLECT_FIELDS(Point, pivot, offset, tangent, rt);

    /// In the space of `localTransform`, whose rectangle is used when the point has none.
    void Get(Vec2& pos, Vec2& tan, const RectTransform& localTransform) const;

    Vec2 pivot{0};
    Vec2 offset{0};
    Vec2 tangent{0};
    Ref<RectTransform> rt;
  };

  struct Bezier {
    Vec2 p0, p1, p2, p3;
    Vec2 SamplePoint(float t) const { return SampleBezierPoint(p0, p1, p2, p3, t); }
  };

  static Vec2 SampleBezierPoint(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t);
  /// The second derivative of the cubic.
  static Vec2 SampleBezierDerivate(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t);
  static Vec2 Rotate90(Vec2 v) { return {-v.y, v.x}; }

  /// The segment from point `p` to the next, in the curve's own space.
  Bezier GetBezier(int p) const;
  void SetColor(Color value) override;
  void SetDirty() { SetAllDirty(); }

  Ref<Sprite> sprite;
  float width = 10;  ///< In canvas units.
  std::vector<Point> points{{.pivot = {0, 0}, .tangent = {1, 0}},
                            {.pivot = {1, 1}, .tangent = {-1, 0}}};

 protected:
  void FillMesh(VertexList& vertices) override;
  void UpdateMaterial() override;
  Ref<Texture> MainTexture() const override;

 private:
  struct Tiling {
    Rect uv;
    int segmentsPerSprite = 1;
    int spriteSegments = 0;
    int segmentCount = 0;
  };

  /// Adds a pair of vertices across the ribbon, and the seam of a finished tile before it.
  static void AddSegment(VertexList& vertices, Tiling& tiling, Vec2 pos, Vec2 normal);
};

/// A ribbon from one element to another, bent by one quadratic Bezier through its own origin. The
/// sprite shades it across its width and stays the same along it.
class SimplerCurve : public Graphic {
 public:
  REFLECT(SimplerCurve, Graphic);

  static constexpr float spacing = 10;  ///< Canvas units between samples.

  struct Connection {
    REFLECT_FIELDS(Connection, transform, anchor, offset);

    /// The world position of the anchor in the rectangle.
    Vec2 GetPos() const;

    Ref<RectTransform> transform;
    Vec2 anchor{0.5f};
    Vec2 offset{0};  ///< Kept for the designers; it does not move the end.
  };

  void SetColor(Color value) override;
  void SetDirty() { SetAllDirty(); }

  Connection connection0;
  Connection connection1;
  Ref<Sprite> sprite;
  float width = 10;

 protected:
  /// Without both ends it stays a plain rectangle.
  void FillMesh(VertexList& vertices) override;
  void UpdateMaterial() override;
  Ref<Texture> MainTexture() const override;
};

}  // namespace skerwind
