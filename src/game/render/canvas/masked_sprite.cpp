/*
 * Turns a canvas image's sprite into the layered mesh of a portrait or icon. Setters store the
 * pictures and scales for ModifyMesh, which replaces the image's quad with layers appended back to
 * front: shadow, borders from the outside in, picture, foreground. The layers share one static
 * quad: ModifyMesh fills in positions and mask coordinates, and later steps overwrite some
 * channels and rely on the rest. The order of the steps therefore matters, and two builds must not
 * overlap.
 */
#include "game/render/canvas/masked_sprite.h"

#include <cmath>

#include <functional>

#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/sprite.h"
#include "game/foundation/debug/scoped_profiler.h"
#include "game/heroes/look/mono_hero.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/heroes/upgrades/serializable_hero_upgrade.h"
#include "game/render/canvas/masked_sprite_constants.h"

namespace skerwind {
namespace {

/// Of the portrait's background to the mask, and of an upgrade's picture.
constexpr float kHeroSpriteScale = 0.7083333f;
constexpr float kUpgradeSpriteScale = 0.75f;
const Vec2 kUnmasked{-2, -2};

size_t HashOf(float value) { return std::hash<float>{}(value); }

Vec2 TextureSize(const Sprite& sprite) {
  return sprite.GetTexture() ? Vec2(sprite.GetTexture()->Size()) : Vec2(1);
}

}  // namespace

DECLARE(MaskedSprite) {
  declare.Field("mask", &Self::_mask);
  declare.Field("foreground", &Self::_foreground);
  declare.Field("radial", &Self::_radial);
  FIELDS(spriteScale, maskScale, shaderSettings, borders, shadowSettings);
  OPERATIONS(Clear, SetDirty, NameAfterSprite);
}

// The value records ---------------------------------------------------------------------------

MaskedSprite::ShaderSettings MaskedSprite::ShaderSettings::Lerp(const ShaderSettings& a,
                                                                const ShaderSettings& b, float t) {
  // Clamping keeps t between the two ends: saturation 0 and 2 at t = 0.25 blend to 0.5.
  t = Clamp01(t);
  ShaderSettings r;
  r.saturation = t * b.saturation + (1 - t) * a.saturation;
  r.brightness = t * b.brightness + (1 - t) * a.brightness;
  r.outlineWidth = t * b.outlineWidth + (1 - t) * a.outlineWidth;
  r.maskScale = t * b.maskScale + (1 - t) * a.maskScale;
  r.spriteScale = t * b.spriteScale + (1 - t) * a.spriteScale;
  return r;
}

MaskedSprite::ShaderSettings operator*(MaskedSprite::ShaderSettings s, float f) {
  s.saturation *= f;
  s.brightness *= f;
  s.outlineWidth *= f;
  s.maskScale *= f;
  s.spriteScale *= f;
  return s;
}

MaskedSprite::ShaderSettings operator*(MaskedSprite::ShaderSettings a,
                                       const MaskedSprite::ShaderSettings& b) {
  a.saturation *= b.saturation;
  a.brightness *= b.brightness;
  a.outlineWidth *= b.outlineWidth;
  a.maskScale *= b.maskScale;
  a.spriteScale *= b.spriteScale;
  return a;
}

// The scales add up too, so a blend's weights must total 1 to keep them: two defaults taken at
// 0.25 and 0.75 give scale 1 again.
MaskedSprite::ShaderSettings operator+(MaskedSprite::ShaderSettings a,
                                       const MaskedSprite::ShaderSettings& b) {
  a.saturation += b.saturation;
  a.brightness += b.brightness;
  a.outlineWidth += b.outlineWidth;
  a.maskScale += b.maskScale;
  a.spriteScale += b.spriteScale;
  return a;
}

// XOR ignores the order of the fields, so swapping brightness and saturation leaves the value
// alone; equal hashes do not prove equal settings.
size_t MaskedSprite::ShaderSettings::Hash() const {
  return HashOf(saturation) ^ HashOf(brightness) ^ HashOf(outlineWidth) ^ HashOf(maskScale) ^
         HashOf(spriteScale);
}

MaskedSprite::BorderSettings MaskedSprite::BorderSettings::Lerp(const BorderSettings& a,
                                                                const BorderSettings& b, float t) {
  t = Clamp01(t);
  return a * (1 - t) + b * t;
}

MaskedSprite::BorderSettings operator*(MaskedSprite::BorderSettings s, float f) {
  s.color *= f;
  s.width *= f;
  s.outlineWidth *= f;
  return s;
}

MaskedSprite::BorderSettings operator*(MaskedSprite::BorderSettings a,
                                       const MaskedSprite::BorderSettings& b) {
  a.color *= b.color;
  a.width *= b.width;
  a.outlineWidth *= b.outlineWidth;
  return a;
}

MaskedSprite::BorderSettings operator+(MaskedSprite::BorderSettings a,
                                       const MaskedSprite::BorderSettings& b) {
  a.color += b.color;
  a.width += b.width;
  a.outlineWidth += b.outlineWidth;
  return a;
}

MaskedSprite::BorderSettings operator-(MaskedSprite::BorderSettings a,
                                       const MaskedSprite::BorderSettings& b) {
  a.color -= b.color;
  a.width -= b.width;
  a.outlineWidth -= b.outlineWidth;
  return a;
}

bool operator==(const MaskedSprite::BorderSettings& a, const MaskedSprite::BorderSettings& b) {
  return Same(a.color, b.color) && a.width == b.width && a.outlineWidth == b.outlineWidth &&
         a.maskedByRadial == b.maskedByRadial;
}

size_t MaskedSprite::BorderSettings::Hash() const {
  return HashOf(color.r) ^ HashOf(color.g) ^ HashOf(color.b) ^ HashOf(color.a) ^ HashOf(width) ^
         HashOf(outlineWidth) ^ std::hash<bool>{}(maskedByRadial);
}

// Companions and properties -------------------------------------------------------------------

Ref<CanvasImage> MaskedSprite::image() {
  // A failed search is repeated on the next call, so an image added later is still found.
  if (!_image) _image = GetComponent<CanvasImage>();
  return _image;
}

Ref<RectTransform> MaskedSprite::rt() {
  if (!_rt) _rt = GetRectTransform();
  return _rt;
}

Ref<Sprite> MaskedSprite::sprite() {
  const Ref<CanvasImage> own = image();
  return own ? own->GetSprite() : nullptr;
}

void MaskedSprite::sprite(Ref<Sprite> value) {
  if (const Ref<CanvasImage> own = image()) own->SetSprite(value);
}

void MaskedSprite::mask(Ref<Sprite> value) {
  _mask = value;
  SetVerticesDirty();
}

void MaskedSprite::foreground(Ref<Sprite> value) {
  _foreground = value;
  SetVerticesDirty();
}

void MaskedSprite::radial(float value) {
  // The old value is compared with the new one, so setting the same fill again asks for no
  // rebuild.
  if (std::exchange(_radial, value) != value) SetVerticesDirty();
}

void MaskedSprite::brightness(float value) {
  shaderSettings.brightness = value;
  SetVerticesDirty();
}

void MaskedSprite::saturation(float value) {
  shaderSettings.saturation = value;
  SetVerticesDirty();
}

const std::vector<Ref<MaskedSprite::IMaskedSpriteModifier>>& MaskedSprite::modifiers() {
  // Searched once, even when nothing turns up; a modifier added after the first call is not seen.
  if (!std::exchange(modifiersFound, true)) _modifiers = GetComponents<IMaskedSpriteModifier>();
  return _modifiers;
}

// Game data -----------------------------------------------------------------------------------

void MaskedSprite::Set(IHeroGraphics& heroGraphics) {
  const ScopedProfiler profiler("MaskedSprite.SetHerographics");
  // Uses maskScale as it stands now; changing that later leaves spriteScale behind until the next
  // Set.
  spriteScale = maskScale * kHeroSpriteScale;
  mask(MaskedSpriteConstants::Instance()->heroMask);
  sprite(heroGraphics.iconBackground());
  foreground(heroGraphics.iconHead());
}

void MaskedSprite::Set(const HeroUpgradeDefinition& upgrade, int level) {
  sprite(upgrade.GetSprite());
  // An upgrade without a type clears the mask, and ModifyMesh then leaves the image's own mesh
  // alone.
  mask(upgrade.upgradeType ? upgrade.upgradeType->mask : nullptr);
  foreground(nullptr);
  spriteScale = maskScale * kUpgradeSpriteScale;
  // The level frames: the inner one from the second level, the outer one from the first.
  const auto hasSprite = [](const BorderSettings& border) { return bool(border.sprite); };
  if (const auto first = std::ranges::find_if(borders, hasSprite); first != borders.end())
    first->color.a = level >= 2 ? 1 : 0;
  // With a single sprite border both searches find the same one and this later write wins, so it
  // shows from level 1.
  const auto last = std::ranges::find_if(borders.rbegin(), borders.rend(), hasSprite);
  if (last != borders.rend()) last->color.a = level >= 1 ? 1 : 0;
  // The scale and the frames' alpha are plain fields, which request no rebuild when written.
  SetDirty();
}

void MaskedSprite::Set(const SerializableHeroUpgrade& upgrade) {
  if (upgrade.definition) Set(*upgrade.definition, upgrade.level);
}

void MaskedSprite::Clear() {
  // The mask and the borders stay, so with a mask set the next build fills its shape with the
  // image's flat colour.
  sprite(nullptr);
  foreground(nullptr);
}

void MaskedSprite::NameAfterSprite() {
  if (const Ref<Sprite> own = sprite()) sceneObject->SetName(own->Name());
}

// Texture rectangles --------------------------------------------------------------------------

Rect MaskedSprite::GetPixelRect(Ref<Sprite> sprite) {
  // The mesh may cover less than the sprite's rectangle, so the rectangle is found through the
  // pivot, where vertex positions are zero. Bounds of -1..1 give f = 0.5; with uv 0.25..0.75 on a
  // 256 texel texture the pivot is at texel 128. A 200 texel rectangle with its pivot at 0.5 then
  // starts at 128 - 100 = 28.
  const SpriteBounds b = pool.GetSpriteBounds(sprite);
  const Vec2 range = b.v.Size();
  const Vec2 f{range.x != 0 ? -b.v.XMin() / range.x : 0, range.y != 0 ? -b.v.YMin() / range.y : 0};
  const Vec2 textureSize = TextureSize(*sprite);
  const Vec2 pivotTexel = (b.uv.Min() + f * b.uv.Size()) * textureSize;
  const Vec2 rectSize = sprite->TextureRect().Size();
  return {pivotTexel - sprite->Pivot() * rectSize, rectSize};
}

Rect MaskedSprite::GetUvRect(Ref<Sprite> sprite) {
  const Rect pixels = GetPixelRect(sprite);
  const Vec2 textureSize = TextureSize(*sprite);
  return {pixels.Min() / textureSize, pixels.Size() / textureSize};
}

// The build -----------------------------------------------------------------------------------

void MaskedSprite::AddQuad(VertexList& vertices) {
  const int base = vertices.VertexCount();
  for (const CanvasVertex& corner : quad) vertices.AddVertex(corner);
  // The corners run clockwise from the top left; the two triangles share the diagonal between
  // corners 0 and 2.
  vertices.AddTriangle(base, base + 1, base + 2);
  vertices.AddTriangle(base + 2, base + 3, base);
}

void MaskedSprite::ModifyMesh(VertexList& vertices) {
  if (!_mask) return;
  const Ref<CanvasImage> own = image();
  const Ref<Sprite> main = own ? own->GetSprite() : nullptr;
  const Color imageColor = own ? own->GetColor() : kWhite;

  ShaderSettings s = shaderSettings;
  // The shared list is refilled with copies on each build, so modifiers can change borders without
  // touching the component's own.
  borderList.clear();
  borderList.insert(borderList.end(), borders.begin(), borders.end());
  for (const Ref<IMaskedSpriteModifier>& modifier : modifiers())
    if (modifier) modifier->ModifyMaskedSprite(s, borderList);

  vertices.Clear();
  const Rect area = GetRect();
  const Rect spriteUV = main ? GetUvRect(main) : Rect{};
  const Rect maskUV = GetUvRect(_mask);
  const float mS = maskScale * s.maskScale;
  const float sS = spriteScale * s.spriteScale;

  // Positions grow with the mask scale while uv1 spans the whole mask, so the mask stretches about
  // the centre: mS = 1.5 on a 100 wide element puts the corners at -25 and 125. The shadow,
  // borders and picture all reuse these channels.
  for (size_t k = 0; k < 4; ++k) {
    const Vec2 c = ps[k];
    const Vec2 position = area.Min() + (c * mS + kOne2) / 2.0f * area.Size();
    quad[k].position = {position, 0};
    quad[k].uv1 = maskUV.Min() + (c + kOne2) / 2.0f * maskUV.Size();
    quad[k].normal = {c.x, c.y, 0};
    quad[k].tangent.z = 1;
  }

  // Summed after the modifiers have run; sprite frames take no room among the rings.
  float total = 0;
  for (const BorderSettings& border : borderList)
    if (!border.sprite) total += border.width;

  if (shadowSettings.color.a > 0) AddShadow(vertices, total, imageColor.a);

  // Halving and dividing by 10 fit the settings into a colour's 0..1: defaults of 1 become 0.5,
  // 0.5 and 0.1. Of the image's colour only the alpha is used here.
  const Color shaderColor{s.brightness * 0.5f, s.saturation * 0.5f, s.outlineWidth / 10,
                          imageColor.a};
  // Comes before the check of the picture's scale, so a picture scaled to zero still leaves its
  // shadow and rings.
  AddBorders(vertices, total, shaderColor);

  // A picture shrunk to nothing shows nothing, rather than stretching its coordinates to infinity.
  // A negative scale only turns it half a turn.
  if (main && !(std::isfinite(sS) && sS != 0)) return;
  if (!main) {
    // With no picture, x = -1 makes a flat border of extent 0, which fills the mask's own shape.
    for (CanvasVertex& corner : quad) {
      corner.color = imageColor / 2;
      corner.uv0 = {-1, 1};
      corner.tangent.w = 1;
    }
    AddQuad(vertices);
    return;
  }
  for (size_t k = 0; k < 4; ++k) {
    const Vec2 c = ps[k];
    // The quad has the mask's size, so the picture's size shows in how far the coordinate
    // overruns: mS = 1 and sS = 0.5 run it from -0.5 to 1.5 of the sprite, which then fills the
    // middle half.
    quad[k].uv0 = spriteUV.Min() + (c * mS / sS + kOne2) / 2.0f * spriteUV.Size();
    quad[k].color = shaderColor;
    quad[k].tangent.w = _radial;
  }
  AddQuad(vertices);

  if (_foreground) AddForeground(vertices, area, spriteUV, sS, shaderColor);
}

void MaskedSprite::AddShadow(VertexList& vertices, float total, float alpha) {
  const Color halved = shadowSettings.color / 2;
  const Vec3 offset{shadowSettings.offset, 0};
  for (CanvasVertex& corner : quad) {
    corner.color = halved.WithAlpha(halved.a * alpha);
    corner.uv0 = {-(total + 1), -1};
    // Uncut: a shadow has no part in the radial fill.
    corner.tangent.w = 1;
    corner.position += offset;
  }
  AddQuad(vertices);
  // The borders and the picture reuse these positions, so the shift is taken back.
  for (CanvasVertex& corner : quad) corner.position -= offset;
}

void MaskedSprite::AddBorders(VertexList& vertices, float total, Color shaderColor) {
  float extent = total;
  // Outermost first, so that each smaller shape covers the middle of the one before. Visible flat
  // widths 2 and 3, innermost first, total 5: the outer ring gets x = -6, then the extent falls to
  // 2 and the inner gets x = -3.
  for (auto border = borderList.rbegin(); border != borderList.rend(); ++border) {
    if (!(border->width > 0 && border->color.a > 0)) continue;
    if (!border->sprite) {
      for (CanvasVertex& corner : quad) {
        corner.color = border->color / 2;
        corner.uv0 = {-(extent + 1), border->outlineWidth};
        corner.tangent.w = border->maskedByRadial ? _radial : 1;
      }
      AddQuad(vertices);
      extent -= border->width;
      continue;
    }
    const Rect u = pool.GetSpriteBounds(border->sprite).uv;
    for (size_t k = 0; k < 4; ++k) {
      const Vec2 c = ps[k];
      const Vec2 t = u.Center() + c * u.Size() / 2.0f;
      quad[k].uv0 = {2 * t.x + 2, t.y};
      quad[k].color = shaderColor.WithAlpha(shaderColor.a * border->color.a);
      quad[k].tangent.w = 1;
    }
    AddQuad(vertices);
  }
}

void MaskedSprite::AddForeground(VertexList& vertices, const Rect& area, const Rect& spriteUV,
                                 float sS, Color shaderColor) {
  const Ref<Sprite> main = image()->GetSprite();
  const SpriteBounds f = pool.GetSpriteBounds(_foreground);
  const Vec2 textureSize = TextureSize(*main);
  const Vec2 pixelSize = spriteUV.Size() * textureSize;
  if (pixelSize.x <= 0 || pixelSize.y <= 0) return;
  // Gives a foreground pixel the size of a background pixel. For an area 100 wide, a 200 texel
  // background, 100 pixels per unit and sS = 0.7, k is 35: a head 2 units wide takes 70, as the
  // background does.
  const Vec2 k = area.Size() / pixelSize * _foreground->PixelsPerUnit() * sS;
  // The tangent is not written, so the radial fill left in the quad by the picture cuts the
  // foreground too.
  for (size_t i = 0; i < 4; ++i) {
    const Vec2 t = (ps[i] + kOne2) / 2.0f;
    const Vec2 offset = (f.v.Min() + t * f.v.Size()) * k;
    quad[i].position = {area.Center() + offset, 0};
    quad[i].normal = {offset, 0};
    quad[i].uv0 = f.uv.Min() + t * f.uv.Size();
    quad[i].uv1 = kUnmasked;
    quad[i].color = shaderColor;
  }
  AddQuad(vertices);
}

}  // namespace skerwind
