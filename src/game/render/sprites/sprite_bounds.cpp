/*
 * Computes the boxes and texture coordinates that quads of a sprite need, and caches them by
 * sprite. A pool looks in its own map first, then in the shared one, which constructs
 * `SpriteBounds` on a miss. Results are copies and stay as first computed, so later changes to a
 * sprite do not reach them.
 */
#include "game/render/sprites/sprite_bounds.h"

#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"

namespace skerwind {

SpriteBounds::SpriteBounds(const Sprite& sprite)
    : uv(GetUVRect(sprite)), hash(sprite.InstanceId()) {
  inkV = sprite.SolidLocalRect();
  inkUv = sprite.GetTexture() ? sprite.SolidUvRect() : uv;
  cutsToInk = sprite.SolidRect() != Rect(kZero2, sprite.TextureRect().Size());
  // The guard leaves `taper` at zero for an empty rectangle instead of dividing by zero.
  if (sprite.TextureRect().width > 0) taper = sprite.Taper() / sprite.TextureRect().width;
  const std::vector<Vec3>& outline = sprite.GetGeometry().positions;
  if (outline.empty()) {
    v = sprite.LocalRect();
    return;
  }
  Vec2 min(outline.front());
  Vec2 max = min;
  for (const Vec3& point : outline) {
    min = glm::min(min, Vec2(point));
    max = glm::max(max, Vec2(point));
  }
  v = Rect::FromMinMax(min, max);
}

// In a texture 2048 wide, x 512 and width 256 become 0.25 and 0.125. Without a texture the factor
// is 1, so the values stay in pixels.
Rect SpriteBounds::GetUVRect(const Sprite& sprite) {
  const Rect& r = sprite.TextureRect();
  const Vec2 t = sprite.GetTexture() ? sprite.GetTexture()->TexelSize() : Vec2(1);
  return {t.x * r.XMin(), t.y * r.YMin(), t.x * r.width, t.y * r.height};
}

Vec2 SpriteBounds::Corner(const Rect& rect, int k) {
  switch (k) {
    case 0:
      return rect.Min();
    case 1:
      return {rect.XMax(), rect.YMin()};
    case 2:
      return {rect.XMin(), rect.YMax()};
    default:
      return rect.Max();
  }
}

std::array<Vec2, 4> SpriteBounds::GetUvCorners() const {
  return {GetUvCorner(0), GetUvCorner(1), GetUvCorner(2), GetUvCorner(3)};
}

std::array<Vec2, 4> SpriteBounds::GetUv2Corners() const {
  return {GetUv2Corner(0), GetUv2Corner(1), GetUv2Corner(2), GetUv2Corner(3)};
}

// `at` throws when the array is too short, so it must already hold `offset + 4` elements.
void SpriteBounds::SetUvCorner(std::vector<Vec2>& array, size_t offset) const {
  for (int k = 0; k < 4; ++k) array.at(offset + static_cast<size_t>(k)) = GetUvCorner(k);
}

void SpriteBounds::SetUv2Corner(std::vector<Vec2>& array, size_t offset) const {
  for (int k = 0; k < 4; ++k) array.at(offset + static_cast<size_t>(k)) = GetUv2Corner(k);
}

std::unordered_map<Ref<Sprite>, SpriteBounds>& SpriteBoundsPool::StaticBoundDict() {
  static std::unordered_map<Ref<Sprite>, SpriteBounds> dict;
  return dict;
}

SpriteBounds SpriteBoundsPool::GetSpriteBounds(Ref<Sprite> sprite) {
  if (const auto own = boundDict.find(sprite); own != boundDict.end()) return own->second;
  const SpriteBounds bounds = GetSpriteBoundsStatic(sprite);
  boundDict.emplace(sprite, bounds);
  return bounds;
}

// The sprite must not be null, since a miss dereferences it.
SpriteBounds SpriteBoundsPool::GetSpriteBoundsStatic(Ref<Sprite> sprite) {
  auto& dict = StaticBoundDict();
  if (const auto found = dict.find(sprite); found != dict.end()) return found->second;
  const SpriteBounds bounds(*sprite);
  dict.insert_or_assign(sprite, bounds);
  return bounds;
}

}  // namespace skerwind
