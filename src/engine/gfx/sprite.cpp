/*
 * Offers the textures and sprites described by atlas files as named content, and works out a
 * sprite's mesh and rectangles. An atlas is parsed when it is offered, but its assets are filled
 * in only when the callbacks run. `OnCreate` then completes the fields and builds the geometry
 * from them, so it must come after they are set; the rectangle methods compute their results on
 * demand.
 */
#include "engine/gfx/sprite.h"

#include "engine/content/content.h"
#include "engine/content/value_reader.h"
#include "engine/core/type_of.h"

namespace engine {
namespace {

void OfferAtlas(const std::filesystem::path& file) {
  const auto atlas = std::make_shared<Node>(Node::ParseOne(file));
  const std::string textureName = atlas->At("texture").Text();
  Content::Offer(ClassOf<PixelTexture>(), textureName, [atlas, file](Asset& asset) {
    auto& texture = static_cast<PixelTexture&>(asset);
    const auto size = ValueReader().Read<Vec2Int>(atlas->At("size"));
    texture.mipLevels = static_cast<int>(atlas->At("mipLevels").Integer());
    texture.wrap = atlas->At("repeats").Bool() ? TextureWrap::Repeat : TextureWrap::Clamp;
    texture.filter =
        atlas->At("pointFiltered").Bool() ? TextureFilter::Point : TextureFilter::Trilinear;
    // Comes after the mip levels are set, because `SetFile` may start reading the picture in the
    // background with that count.
    texture.SetFile(std::filesystem::path(file).replace_extension(".png"), size.x, size.y);
  });

  for (const Node& entry : atlas->At("sprites").Items()) {
    // `entry` is a reference into the parsed tree; capturing `atlas` as well keeps the tree alive
    // until the callback is gone.
    Content::Offer(ClassOf<Sprite>(), entry.At("name").Text(), [atlas, &entry](Asset& asset) {
      ValueReader().ReadFields(entry, static_cast<Sprite&>(asset), {"name"});
    });
  }
}

const RegisterContentFolder kArtFolder("art", [] {
  for (const auto& file : Content::Files("art", ".atlas")) OfferAtlas(file);
});

}  // namespace

DECLARE(Sprite) {
  FIELDS(texture, rect, pivot, pixelsPerUnit, border, spread, ink, solid, taper, outline,
         triangles);
}

Ref<Sprite> Sprite::Create(Ref<Texture> texture, const Rect& rect, Vec2 pivot, float pixelsPerUnit,
                           Vec4 border) {
  auto& sprite = static_cast<Sprite&>(*CreateBlankAsset(ClassOf<Sprite>(), {}));
  sprite.texture = texture;
  sprite.rect = rect;
  sprite.pivot = pivot;
  sprite.pixelsPerUnit = pixelsPerUnit;
  sprite.border = border;
  // Runs last, since it reads the fields above, and once, since it appends to the geometry.
  sprite.OnCreate();
  return sprite;
}

void Sprite::OnCreate() {
  if (ink.width <= 0 || ink.height <= 0) ink = Rect(kZero2, rect.Size());
  // Follows the line for `ink`, so that an unset `solid` takes the completed ink rectangle.
  if (solid.width <= 0 || solid.height <= 0) solid = ink;
  if (outline.empty()) {
    // Corners from the bottom left by way of the top left, split into two triangles along the
    // diagonal from corner 0 to corner 2.
    outline = {kZero2, {0, rect.height}, rect.Size(), {rect.width, 0}};
    triangles = {0, 1, 2, 2, 3, 0};
  }
  const Vec2 texelSize = texture ? texture->TexelSize() : kOne2;
  for (const Vec2& point : outline) {
    // With 200 by 100 texels, a centred pivot and 100 pixels per unit, the corner (0, 0) lands at
    // (-100, -50) / 100 = (-1, -0.5).
    geometry.positions.emplace_back((point - pivot * rect.Size()) / pixelsPerUnit, 0);
    geometry.uvs[0].push_back((rect.Min() + point) * texelSize);
  }
  geometry.indices = triangles;
}

Rect Sprite::UvRect() const {
  return {rect.Min() * texture->TexelSize(), rect.Size() * texture->TexelSize()};
}

Rect Sprite::LocalRect() const {
  const Vec2 size = rect.Size() / pixelsPerUnit;
  // The same 200 by 100 texels with the pivot at (0.5, 0) give a size of (2, 1) and a corner at
  // (-1, 0).
  return {-pivot * size, size};
}

Rect Sprite::LocalRectOf(const Rect& texels) const {
  // From the whole rectangle's corner, so that a whole rectangle comes out as `LocalRect` does.
  return {LocalRect().Min() + texels.Min() / pixelsPerUnit, texels.Size() / pixelsPerUnit};
}

Rect Sprite::UvRectOf(const Rect& texels) const {
  // `texels` counts from the sprite's corner, so the sprite's own place in the texture is added
  // first.
  return {(rect.Min() + texels.Min()) * texture->TexelSize(), texels.Size() * texture->TexelSize()};
}

Rect Sprite::InkLocalRect() const { return LocalRectOf(ink); }
Rect Sprite::InkUvRect() const { return UvRectOf(ink); }
Rect Sprite::SolidLocalRect() const { return LocalRectOf(solid); }
Rect Sprite::SolidUvRect() const { return UvRectOf(solid); }

Bounds Sprite::GetBounds() const {
  return {Vec3(LocalRect().Center(), 0), Vec3(LocalRect().Size(), 0)};
}

template const Type& TypeOf<Ref<Sprite>>();

}  // namespace engine
