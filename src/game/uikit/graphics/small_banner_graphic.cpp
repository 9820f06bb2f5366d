/*
 * Draws a hero's flag as a ribbon along a polygon's points, and tints other meshes by a palette
 * colour. Filling takes two passes over the shared path list: the first measures the points, the
 * second turns each into a top and a bottom vertex. Setup replaces the sprite and the colour and
 * marks the graphic dirty.
 */
#include "game/uikit/graphics/small_banner_graphic.h"

#include <limits>

#include "engine/gfx/material.h"
#include "engine/gfx/sprite.h"
#include "game/foundation/math/extensions.h"
#include "game/foundation/math/extra_math.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/look/mono_hero.h"
#include "game/render/canvas/color_object.h"
#include "game/render/canvas/ui_polygon.h"

namespace skerwind {
namespace {

/// A path point's contribution to the length: climbing counts half, and going back left half again.
Vec2 PathStep(Vec2 from, Vec2 to) {
  // A step of (6, 16) counts as (6, 8), so 10 long, and one of (-6, 16) as (-3, 4), so 5.
  Vec2 d = to - from;
  d.y *= 0.5f;
  if (d.x < 0) d *= 0.5f;
  return d;
}

}  // namespace

DECLARE(SmallBannerGraphic) { FIELDS(sprite, polygon); }

DECLARE(StyledUiGraphic) { FIELDS(colorObject); }

void SmallBannerGraphic::Setup(const HeroDefinition& heroDef) {
  sprite = heroDef.monoHero ? heroDef.monoHero->flag() : Ref<Sprite>();
  SetColor(SetA(heroDef.GetColor(), GetColor().a));
  SetAllDirty();
}

void SmallBannerGraphic::UpdateMaterial() {
  const Ref<Texture> kept = renderer.texture;
  Graphic::UpdateMaterial();
  // Without a sprite the texture held before the base update is put back.
  renderer.texture = sprite ? sprite->GetTexture() : kept;
}

Ref<Material> SmallBannerGraphic::DefaultMaterial() const {
  return Material::Shared("canvas/plain");
}

void SmallBannerGraphic::FillMesh(VertexList& vertices) {
  vertices.Clear();
  if (!sprite || !sprite->GetTexture() || !polygon) return;
  const Rect s = sprite->TextureRect();
  const Rect u = sprite->UvRect();
  const Rect& r = GetRect();
  path.Clear();
  polygon->PupulateRaw(path, r);
  const int n = path.VertexCount();

  float minY = std::numeric_limits<float>::max(), maxY = -std::numeric_limits<float>::max();
  int low = 0;
  float len = 0;
  for (int i = 0; i < n; ++i) {
    const Vec2 p = path.vertices[i].position;
    if (p.y < minY) low = i;
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    if (i >= 1) len += Length(PathStep(path.vertices[i - 1].position, p));
    // Holds the length so far until the second pass divides it by the total to place the flag's u.
    path.vertices[i].uv0.x = len;
  }

  // The ribbon's x is stretched so that its length shows the flag at its own proportions.
  const float sx = (r.height / len) / (s.height / s.width);
  // With a height of 50, a length of 200 and a flag 200 wide and 100 high, sx is 0.25 / 0.5 = 0.5,
  // which makes the ribbon 100 long. An empty path has length 0 and stops here too.
  if (!(len > 0) || !std::isfinite(sx)) return path.Clear();

  const Color c = GetColor();
  for (int i = 0; i < n; ++i) {
    const CanvasVertex& raw = path.vertices[i];
    const float t = ExtraMath::RemapValue(raw.position.y, minY, maxY);
    const Color32 color = Lerp(c * c, c, t);
    const float x = raw.position.x * sx;
    // The path is flipped about the rectangle's middle: in a rectangle from 0 to 50 a raw y of 10
    // becomes 40 for the upper edge, and the lower edge then lies at -10.
    const float y = 2 * r.Center().y - raw.position.y;
    const float uu = Lerp(u.XMin(), u.XMax(), raw.uv0.x / len);
    CanvasVertex top = raw;
    top.position = {x, y, raw.position.z};
    top.color = color;
    top.uv0 = {uu, u.YMax()};
    CanvasVertex bottom = top;
    bottom.position.y -= r.height;
    bottom.uv0.y = u.YMin();
    vertices.AddVertex(top);
    vertices.AddVertex(bottom);
  }

  // The order only decides which stretch of a ribbon that crosses itself lies on top.
  const auto quad = [&](int j) {
    vertices.AddTriangle(j, j + 2, j + 3);
    vertices.AddTriangle(j + 1, j, j + 3);
  };
  const int last = 2 * n;
  for (int j = last - 4; j >= low && j >= 0; j -= 2) quad(j);
  for (int j = 0; j < low && j <= last - 4; j += 2) quad(j);
  path.Clear();
}

void StyledUiGraphic::ModifyMesh(VertexList& vertices) {
  if (!colorObject) return;
  const Color tint = colorObject->color();
  for (CanvasVertex& vertex : vertices.vertices) vertex.color = Color(vertex.color) * tint;
}

}  // namespace skerwind
