#pragma once

#include "engine/text/font_face.h"

namespace engine {

/// Turns coverage into distances to the glyph's edge, with a margin of `spread` pixels all round:
/// 128 on the edge, 255 at `spread` pixels inside and 0 as far outside.
GlyphCoverage ToDistanceField(const GlyphCoverage& coverage, int spread);

}  // namespace engine
