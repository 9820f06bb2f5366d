#pragma once

#include <map>
#include <optional>

#include "engine/core/event.h"
#include "engine/gfx/texture.h"
#include "engine/math/rect.h"
#include "engine/text/font_face.h"

namespace engine {

/// The glyph atlas's texture: one byte a texel, in memory and on the graphics device, which
/// shaders read as white with that byte as alpha. It starts out transparent.
class GlyphTexture : public Texture {
 public:
  REFLECT(GlyphTexture, Texture);

  static Ref<GlyphTexture> Create(int width, int height, std::string name = {});

  /// Copies the field with its bottom left corner at (x, y). What does not fit is left out.
  void Paste(const GlyphCoverage& field, int x, int y);
  /// Bottom row first.
  std::span<const uint8_t> Texels() const { return texels; }

  GpuTexture* OnDevice() const override;

 private:
  std::vector<uint8_t> texels;
  mutable std::unique_ptr<GpuTexture> uploaded;
  /// The atlas is made as the first text is laid out, long before the first frame draws it.
  mutable std::unique_ptr<TextureRoom> room;
  /// The box round what changed since the last upload.
  mutable std::optional<PixelRect> changed;
};

struct AtlasGlyph {
  Rect area;  ///< In ems from the pen, with the margin of its distance field.
  Rect uv;
};

/// The one texture that holds the glyphs of all fonts, as distance fields read as its alpha. A
/// glyph is added when it is first needed; when there is no room left, the atlas starts over.
class GlyphAtlas {
 public:
  static GlyphAtlas& Get();

  Ref<GlyphTexture> GetTexture();
  AtlasGlyph Find(const FontFace& face, uint32_t index);

  /// The field that the atlas holds for a glyph.
  static GlyphCoverage Field(const FontFace& face, uint32_t index);
  /// The field of a glyph of the letters, figures and signs of plain Latin text in a font's
  /// favourite face, once it is made: they are worked out on a thread of their own from the
  /// font's making on.
  static std::optional<GlyphCoverage> FieldMadeAhead(const FontFace& face, uint32_t index);
  /// For tests: waits until every field begun ahead is made.
  static void AwaitFieldsAhead();

  /// Every glyph found so far has to be found again.
  Event<> onCleared;

 private:
  Vec2Int Allot(Vec2Int size);

  Ref<GlyphTexture> texture;
  std::map<std::pair<const FontFace*, uint32_t>, AtlasGlyph> glyphs;
  Vec2Int cursor;
  int shelfHeight = 0;
};

}  // namespace engine
