/*
 * Builds the mesh of an image as one quad, or as up to nine when its sprite is sliced, and picks
 * the texture and material to match. `Border` decides between the two: it is zero unless a sliced
 * sprite has a border, so `FillSliced` can count on a sprite. Sizes in texels pass through
 * `UnitsPerTexel` to become canvas units.
 */
#include "engine/canvas/graphics/canvas_image.h"

#include "engine/content/value_reader.h"
#include "engine/core/type_of.h"
#include "engine/gfx/material.h"
#include "engine/gfx/sprite.h"

namespace engine {
namespace {

// A sprite with twice the default density gives 0.5, so 64 texels of it span 32 units.
float UnitsPerTexel(const Sprite& sprite) {
  return Sprite::kDefaultPixelsPerUnit / sprite.PixelsPerUnit();
}

/// The four lines that cut an area into nine, as points of rising x and y.
std::array<Vec2, 4> Cuts(const Rect& area, Vec2 lowBorder, Vec2 highBorder) {
  return {area.Min(), area.Min() + lowBorder, area.Max() - highBorder, area.Max()};
}

}  // namespace

DECLARE(CanvasImage) {
  declare.Name("Image");
  FIELDS(sprite, type, fillAmount, borderScale, preserveAspect, fillCenter);
  OPERATIONS(SetSprite, SetFillAmount);
  declare.ReadWith([](Self& self, const Node& node, ValueReader& reader) {
    node.IsScalar() ? reader.Read(node, self.sprite) : reader.ReadFields(node, self);
  });
}

Vec2 CanvasImage::NativeSize() const {
  return sprite ? sprite->TextureRect().Size() * UnitsPerTexel(*sprite) : kZero2;
}

void CanvasImage::SetNativeSize() {
  if (!sprite) return;
  const Ref<RectTransform> rect = GetRectTransform();
  // With both anchors at one point, the size delta is the whole size.
  rect->SetAnchorMax(rect->AnchorMin());
  rect->SetSizeDelta(NativeSize());
}

// A sliced image asks only for its borders, as its middle can shrink to nothing. Borders of 4, 6,
// 8 and 10 give 12 across and 16 upwards.
LayoutSize CanvasImage::MeasureLayout(int axis) const {
  const Vec4 border = Border();
  return {0, border == Vec4(0) ? NativeSize()[axis] : border[axis] + border[axis + 2]};
}

void CanvasImage::FillMesh(VertexList& vertices) {
  if (Border() != Vec4(0)) return FillSliced(vertices);
  Rect area = DrawnArea();
  Rect uv = sprite ? sprite->UvRect() : Rect(0, 0, 1, 1);
  if (type == Type::Filled) {
    // Area and uv lose the same share, so the picture is cut off and not squeezed. The clamp is
    // repeated because fields can be set without `SetFillAmount`.
    area.width *= Clamp01(fillAmount);
    uv.width *= Clamp01(fillAmount);
  }
  vertices.AddQuad(area, GetColor(), uv);
}

Ref<Texture> CanvasImage::MainTexture() const { return sprite ? sprite->GetTexture() : nullptr; }

Ref<Material> CanvasImage::DefaultMaterial() const {
  return sprite && sprite->Spread() > 0 ? Material::Shared("canvas/distance_field")
                                        : Graphic::DefaultMaterial();
}

Vec4 CanvasImage::Border() const {
  return sprite && type == Type::Sliced ? sprite->Border() * UnitsPerTexel(*sprite) * borderScale
                                        : Vec4(0);
}

Rect CanvasImage::DrawnArea() const {
  const Rect& whole = GetRect();
  if (!preserveAspect || !sprite) return whole;
  // A native size of 50 by 50 in a rectangle of 200 by 100 has ratios 4 and 2; the smaller one
  // fits, giving 100 by 100, placed so that the pivot stays put.
  const Vec2 ratio = whole.Size() / NativeSize();
  const Vec2 size = NativeSize() * std::min(ratio.x, ratio.y);
  return {-size * GetRectTransform()->Pivot(), size};
}

void CanvasImage::FillSliced(VertexList& vertices) const {
  const Vec4 border = Border();
  const Vec2 low(border.x, border.y);
  const Vec2 high(border.z, border.w);
  // Corners that do not fit shrink on both axes, and so keep their shape.
  const Vec2 room = GetRect().Size() / glm::max(low + high, Vec2(kVectorTolerance));
  // Borders of 40 in a width of 30 give 0.75. The limit of 1 keeps corners from growing in a
  // larger rectangle.
  const float shrink = std::min({room.x, room.y, 1.0f});
  const auto at = Cuts(GetRect(), low * shrink, high * shrink);

  // The uv cuts use the unscaled border in texels, so a shrunken corner still shows its whole part
  // of the texture.
  const Vec4 texels = sprite->Border();
  const Vec2 texel = sprite->GetTexture()->TexelSize();
  const auto uv =
      Cuts(sprite->UvRect(), Vec2(texels.x, texels.y) * texel, Vec2(texels.z, texels.w) * texel);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !fillCenter) continue;
      vertices.AddQuad(Rect::FromMinMax({at[x].x, at[y].y}, {at[x + 1].x, at[y + 1].y}), GetColor(),
                       Rect::FromMinMax({uv[x].x, uv[y].y}, {uv[x + 1].x, uv[y + 1].y}));
    }
  }
}

template const Type& TypeOf<Ref<CanvasImage>>();

}  // namespace engine
