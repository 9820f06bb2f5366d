#include "engine/canvas/text/glyph_atlas.h"

#include "engine/core/world.h"
#include "engine/text/glyph_field.h"

namespace engine {
namespace {

constexpr int kAtlasSize = 2048;
// canvas/text.shader counts on these two.
constexpr int kTexelsPerEm = 56;
constexpr int kSpread = 8;

const RegisterSystem kForgetAtlas(Phase::Reset, [] { GlyphAtlas::Get() = {}; });

}  // namespace

DECLARE(GlyphTexture) { FIELDS(texels); }

Ref<GlyphTexture> GlyphTexture::Create(int width, int height, std::string name) {
  const Ref<GlyphTexture> texture = CreateAsset<GlyphTexture>(std::move(name));
  texture->SetSize(width, height);
  texture->texels.assign(size_t(width) * height, 0);
  return texture;
}

void GlyphTexture::Paste(const GlyphCoverage& field, int x, int y) {
  if (field.pixels.size() != size_t(field.width) * field.height) {
    Fail("A glyph of {} by {} has {} texels", field.width, field.height, field.pixels.size());
  }
  const int left = std::max(x, 0), right = std::min(x + field.width, Width());
  const int bottom = std::max(y, 0), top = std::min(y + field.height, Height());
  if (left >= right || bottom >= top) return;
  for (int row = bottom; row < top; ++row) {
    const uint8_t* from = &field.pixels[size_t(row - y) * field.width + (left - x)];
    std::copy(from, from + (right - left), &texels[size_t(row) * Width() + left]);
  }
  PixelRect area{left, bottom, right - left, top - bottom};
  if (changed) {
    const int changedRight = std::max(changed->x + changed->width, right);
    const int changedTop = std::max(changed->y + changed->height, top);
    area.x = std::min(changed->x, left);
    area.y = std::min(changed->y, bottom);
    area.width = changedRight - area.x;
    area.height = changedTop - area.y;
  }
  changed = area;
}

GpuTexture* GlyphTexture::OnDevice() const {
  if (!uploaded) {
    uploaded = std::make_unique<GpuTexture>(Width(), Height(), TextureFormat::Alpha8, mipLevels);
    changed = PixelRect{0, 0, Width(), Height()};
  }
  if (changed) uploaded->Upload(texels, Width(), *changed);
  changed.reset();
  return uploaded.get();
}

GlyphAtlas& GlyphAtlas::Get() {
  static GlyphAtlas atlas;
  return atlas;
}

Ref<GlyphTexture> GlyphAtlas::GetTexture() {
  if (!texture) texture = GlyphTexture::Create(kAtlasSize, kAtlasSize, "Glyphs");
  return texture;
}

AtlasGlyph GlyphAtlas::Find(const FontFace& face, uint32_t index) {
  const std::pair key(&face, index);
  if (const auto found = glyphs.find(key); found != glyphs.end()) return found->second;
  const GlyphCoverage field = RenderDistanceField(face, index, kTexelsPerEm, kSpread);
  const Vec2Int corner = Allot({field.width, field.height});
  GetTexture()->Paste(field, corner.x, corner.y);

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
