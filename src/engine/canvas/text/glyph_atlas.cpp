#include "engine/canvas/text/glyph_atlas.h"

#include "engine/core/world.h"
#include "engine/gfx/texture.h"
#include "engine/text/glyph_field.h"

namespace engine {
namespace {

constexpr int kAtlasSize = 2048;
// canvas/text.shader counts on these two.
constexpr int kTexelsPerEm = 56;
constexpr int kSpread = 8;

const RegisterSystem kForgetAtlas(Phase::Reset, [] { GlyphAtlas::Get() = {}; });

Image ToImage(const GlyphCoverage& field) {
  Image image(field.width, field.height);
  std::ranges::transform(field.pixels, image.pixels.begin(),
                         [](uint8_t distance) { return Color32(255, 255, 255, distance); });
  return image;
}

}  // namespace

GlyphAtlas& GlyphAtlas::Get() {
  static GlyphAtlas atlas;
  return atlas;
}

Ref<PixelTexture> GlyphAtlas::GetTexture() {
  if (!texture) texture = PixelTexture::Create(kAtlasSize, kAtlasSize, {}, "Glyphs");
  return texture;
}

AtlasGlyph GlyphAtlas::Find(const FontFace& face, uint32_t index) {
  const std::pair key(&face, index);
  if (const auto found = glyphs.find(key); found != glyphs.end()) return found->second;
  const GlyphCoverage field = RenderDistanceField(face, index, kTexelsPerEm, kSpread);
  const Vec2Int corner = Allot({field.width, field.height});
  GetTexture()->Paste(ToImage(field), corner.x, corner.y);

  // Half a texel in, so that no neighbour is sampled.
  const Vec2 size(field.width - 1, field.height - 1);
  return glyphs[key] = {{(Vec2(field.left, field.bottom) + 0.5f) / float(kTexelsPerEm),
                         size / float(kTexelsPerEm)},
                        {(Vec2(corner) + 0.5f) / float(kAtlasSize), size / float(kAtlasSize)}};
}

Vec2Int GlyphAtlas::Allot(Vec2Int size) {
  if (cursor.x + size.x > kAtlasSize) cursor = {0, cursor.y + std::exchange(shelfHeight, 0)};
  if (cursor.y + size.y > kAtlasSize) {
    glyphs.clear();
    cursor = {0, 0};
    shelfHeight = 0;
    onCleared();
  }
  shelfHeight = std::max(shelfHeight, size.y);
  return std::exchange(cursor, {cursor.x + size.x, cursor.y});
}

}  // namespace engine
