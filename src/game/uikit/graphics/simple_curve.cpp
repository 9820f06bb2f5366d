/*
 * Builds two kinds of ribbon mesh, both as pairs of vertices across a sampled curve, joined by
 * triangles. SimpleCurve resolves its points into its own space, samples a cubic between
 * neighbouring points and lets AddSegment lay the pairs and count the sprite's tiles. SimplerCurve
 * samples one quadratic between two elements, with a fixed u. In both the vertices are white, and
 * the colour reaches the renderer through UpdateMaterial, so a new colour has to dirty the
 * material.
 */
#include "game/uikit/graphics/simple_curve.h"

#include <cmath>

#include "engine/canvas/rect_transform.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "game/foundation/math/extra_math.h"

namespace skerwind {
namespace {

/// Canvas units along the ribbon that one step covers when there is no sprite.
constexpr float kDefaultSpriteLength = 100;
constexpr float kStepLength = 10;

Vec2 Flat(Vec3 v) { return {v.x, v.y}; }

}  // namespace

DECLARE(SimpleCurve) { FIELDS(sprite, width, points); }

void SimpleCurve::Point::Get(Vec2& pos, Vec2& tan, const RectTransform& localTransform) const {
  const RectTransform& used = rt ? *rt : localTransform;
  const Rect& r = used.GetRect();
  pos = r.Min() + r.Size() * pivot + offset;
  tan = tangent;
  if (&used == &localTransform) return;
  const Mat4 toLocal = localTransform.WorldToLocal() * used.LocalToWorld();
  pos = Flat(MultiplyPoint(toLocal, {pos, 0}));
  // The handle is transformed as a vector, so it takes the other element's rotation and scale but
  // not its position.
  tan = Flat(MultiplyVector(toLocal, {tan, 0}));
}

Vec2 SimpleCurve::SampleBezierPoint(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  const float u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

Vec2 SimpleCurve::SampleBezierDerivate(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  return 6 * (1 - t) * (p2 - 2.0f * p1 + p0) + 6 * t * (p3 - 2.0f * p2 + p1);
}

SimpleCurve::Bezier SimpleCurve::GetBezier(int p) const {
  const RectTransform& local = *GetRectTransform();
  Vec2 a, ta, b, tb;
  points.at(p).Get(a, ta, local);
  points.at(p + 1).Get(b, tb, local);
  // An inner point's handle is added for the curve that leaves it and subtracted for the one that
  // arrives, which puts both handles on one line through the point and keeps the joint smooth.
  return {a, a + ta, b - tb, b};
}

void SimpleCurve::SetColor(Color value) {
  Graphic::SetColor(value);
  SetMaterialDirty();
}

void SimpleCurve::FillMesh(VertexList& vertices) {
  const bool hasSprite = static_cast<bool>(sprite);
  const float spriteLength = hasSprite ? sprite->TextureRect().width : kDefaultSpriteLength;
  Tiling tiling{.uv = hasSprite ? sprite->UvRect() : Rect{0, 0, 1, 1},
                .segmentsPerSprite = static_cast<int>(std::ceil(spriteLength / kStepLength))};
  const float halfWidth = width / 2;
  for (int j = 0; j + 1 < static_cast<int>(points.size()); ++j) {
    const Bezier curve = GetBezier(j);
    // An imagined point before the start, opposite the first handle, makes the first normal
    // perpendicular to the curve's starting direction.
    Vec2 prevPrev = curve.p0 - (curve.p1 - curve.p0);
    Vec2 prev = curve.p0;
    // The last fifth is left out of the estimate.
    float length = 0;
    for (int chord = 0; chord < 4; ++chord) {
      length += Distance(curve.SamplePoint(chord * 0.2f), curve.SamplePoint((chord + 1) * 0.2f));
    }
    // Without a sprite a tile is 100 units in 10 steps, so an estimate of 95 gives 10 steps; a
    // sprite 64 wide has 7 steps of about 9.1 units.
    const int steps =
        static_cast<int>(std::ceil(length / (spriteLength / tiling.segmentsPerSprite)));
    for (int k = 1; k <= steps; ++k) {
      const Vec2 cur = curve.SamplePoint(static_cast<float>(k) / steps);
      const Vec2 na = Normalized(Rotate90(prev - prevPrev));
      const Vec2 nb = Normalized(Rotate90(cur - prev));
      // A bend back on itself has no mitre; the ribbon then simply turns.
      const float along = Dot(na + nb, na);
      // Dividing by the projection lengthens the mitre so that the ribbon keeps its width through
      // a bend: at a right angle a half width of 5 becomes a mitre of about 7.07.
      const Vec2 miter = along > 1e-6f ? (na + nb) / along * halfWidth : nb * halfWidth;
      AddSegment(vertices, tiling, prev, miter);
      prevPrev = prev;
      prev = cur;
    }
    // Each step adds the pair at its starting point, so a curve's end is left to the first step of
    // the next one, and only the last curve has to close itself.
    if (j + 2 == static_cast<int>(points.size())) {
      AddSegment(vertices, tiling, prev, Normalized(Rotate90(curve.p3 - curve.p2)) * halfWidth);
    }
  }
  for (int i = 0; i < 2 * tiling.segmentCount - 2; i += 2) {
    vertices.AddTriangle(i, i + 1, i + 3);
    vertices.AddTriangle(i + 2, i, i + 3);
  }
}

void SimpleCurve::AddSegment(VertexList& vertices, Tiling& tiling, Vec2 pos, Vec2 normal) {
  const Rect& uv = tiling.uv;
  float u = uv.XMin() + uv.width / tiling.segmentsPerSprite * ++tiling.spriteSegments;
  // At a tile's end the same place gets two pairs, one with the sprite's right edge to close the
  // tile and one with its left edge to open the next. A single pair would make the sprite run
  // backwards over the next step. The quad between the two has no area.
  if (tiling.spriteSegments >= tiling.segmentsPerSprite) {
    vertices.AddVertex({pos - normal, 0}, kWhite, {uv.XMax(), uv.YMin()});
    vertices.AddVertex({pos + normal, 0}, kWhite, {uv.XMax(), uv.YMax()});
    ++tiling.segmentCount;
    tiling.spriteSegments = 0;
    u = uv.XMin();
  }
  vertices.AddVertex({pos - normal, 0}, kWhite, {u, uv.YMin()});
  vertices.AddVertex({pos + normal, 0}, kWhite, {u, uv.YMax()});
  ++tiling.segmentCount;
}

void SimpleCurve::UpdateMaterial() {
  Graphic::UpdateMaterial();
  renderer.color = GetColor();
}

Ref<Texture> SimpleCurve::MainTexture() const { return sprite ? sprite->GetTexture() : nullptr; }

DECLARE(SimplerCurve) { FIELDS(connection0, connection1, sprite, width); }

Vec2 SimplerCurve::Connection::GetPos() const {
  const Rect& r = transform->GetRect();
  return Flat(transform->TransformPoint({r.Min() + r.Size() * anchor, 0}));
}

void SimplerCurve::SetColor(Color value) {
  Graphic::SetColor(value);
  SetMaterialDirty();
}

void SimplerCurve::FillMesh(VertexList& vertices) {
  Graphic::FillMesh(vertices);
  if (!connection0.transform || !connection1.transform) return;
  vertices.Clear();
  const Vec2 p0 = Flat(transform->InverseTransformPoint({connection0.GetPos(), 0}));
  const Vec2 p2 = Flat(transform->InverseTransformPoint({connection1.GetPos(), 0}));
  const Vec2 p1(0);
  // The samples are counted along the two straight legs through the origin: ends 120 and 83 away
  // give 20.3, so 20. The minimum of 2 keeps count - 1 from being 0 below.
  const int count =
      std::max(2, static_cast<int>(std::nearbyint((Length(p0) + Length(p2)) / spacing)));
  Vec2 uvA(0.5f, 0), uvB(0.5f, 1);
  if (sprite) {
    const Rect& texels = sprite->TextureRect();
    const Vec2 texelSize = sprite->GetTexture()->TexelSize();
    uvA = Vec2(texels.Center().x, texels.YMin()) * texelSize;
    uvB = Vec2(texels.Center().x, texels.YMax()) * texelSize;
  }
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / (count - 1);
    const Vec2 pos = ExtraMath::Bezier(p0, p1, p2, t);
    const Vec2 across =
        Normalized(ExtraMath::Rotate2D90(ExtraMath::BezierDerivate(p0, p1, p2, t))) * (width / 2);
    vertices.AddVertex({pos + across, 0}, kWhite, uvA);
    vertices.AddVertex({pos - across, 0}, kWhite, uvB);
  }
  for (int i = 0; i < vertices.VertexCount() - 2; i += 2) {
    vertices.AddTriangle(i, i + 1, i + 2);
    vertices.AddTriangle(i + 1, i + 3, i + 2);
  }
}

void SimplerCurve::UpdateMaterial() {
  Graphic::UpdateMaterial();
  renderer.color = GetColor();
}

Ref<Texture> SimplerCurve::MainTexture() const { return sprite ? sprite->GetTexture() : nullptr; }

}  // namespace skerwind
