/*
 * Turns a polygon's outline into the mesh of a canvas graphic. A fill lets the polygon write its
 * points into a shared scratch list, and the style then builds the visible vertices from those
 * points, the sprite, the rectangle and the colour. The setters mark dirty what depends on their
 * value.
 */
#include "game/uikit/graphics/polygon_mask.h"

#include <numbers>

#include "engine/core/transform.h"
#include "engine/gfx/material.h"
#include "engine/gfx/sprite.h"
#include "game/foundation/debug/scoped_profiler.h"
#include "game/render/canvas/polygon_style.h"
#include "game/render/canvas/ui_polygon.h"

namespace skerwind {

DECLARE(PolygonMask) {
  declare.Field("polygon", &Self::_polygon);
  declare.Field("sprite", &Self::_sprite);
  declare.Field("style", &Self::_style);
  FIELDS(radial);
  OPERATIONS(DirtyVerts);
}

void PolygonMask::polygon(Ref<UiPolygon> value) {
  _polygon = value;
  SetVerticesDirty();
}

void PolygonMask::sprite(Ref<Sprite> value) {
  _sprite = value;
  SetVerticesDirty();
  SetMaterialDirty();
}

void PolygonMask::style(Ref<PolygonStyle> value) {
  _style = value;
  SetVerticesDirty();
}

Ref<Texture> PolygonMask::MainTexture() const { return _sprite ? _sprite->GetTexture() : nullptr; }

Ref<Material> PolygonMask::DefaultMaterial() const { return Material::Shared("canvas/polygon"); }

void PolygonMask::FillMesh(VertexList& vertices) {
  const ScopedProfiler profiler("PolygonMask.OnPopulateMesh");
  if (!_polygon || !_style) return;
  outline.Clear();
  vertices.Clear();
  _polygon->Populate(outline, GetRect(), radial);
  // The sign of each axis as the element is placed, so a mirrored plate mirrors its offset too.
  const Vec3 diagonal = transform->TransformVector({1, 1, 0});
  // Normalising drops the size and the factor restores unit axes: a uniform scale of 2 gives (2,
  // 2), then (0.71, 0.71), then (1, 1), and with x mirrored (-1, 1).
  const Vec2 scale = Vec2(Normalized(diagonal)) * std::numbers::sqrt2_v<float>;
  _style->Populate(vertices, outline, _sprite.Get(), GetRect(), GetColor(), scale);
  outline.Clear();
}

}  // namespace skerwind
