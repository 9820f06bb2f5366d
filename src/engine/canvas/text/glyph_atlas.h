#pragma once

#include <map>

#include "engine/core/event.h"
#include "engine/math/rect.h"
#include "engine/text/font_face.h"

namespace engine {

class PixelTexture;

struct AtlasGlyph {
  Rect area;  ///< In ems from the pen, with the margin of its distance field.
  Rect uv;
};

/// The one texture that holds the glyphs of all fonts, as distance fields in its alpha. A glyph is
/// added when it is first needed; when there is no room left, the atlas starts over.
class GlyphAtlas {
 public:
  static GlyphAtlas& Get();

  Ref<PixelTexture> GetTexture();
  AtlasGlyph Find(const FontFace& face, uint32_t index);

  /// Every glyph found so far has to be found again.
  Event<> onCleared;

 private:
  Vec2Int Allot(Vec2Int size);

  Ref<PixelTexture> texture;
  std::map<std::pair<const FontFace*, uint32_t>, AtlasGlyph> glyphs;
  Vec2Int cursor;
  int shelfHeight = 0;
};

}  // namespace engine
