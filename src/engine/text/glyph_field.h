#pragma once

#include "engine/text/font_face.h"

namespace engine {

/// A glyph as distances to its edge, with a margin of `spread` pixels all round: 128 on the edge,
/// 255 at `spread` pixels inside and 0 as far outside.
GlyphCoverage RenderDistanceField(const FontFace& face, uint32_t glyph, int pixelsPerEm,
                                  int spread);

}  // namespace engine
