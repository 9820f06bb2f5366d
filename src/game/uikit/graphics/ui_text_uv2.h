#pragma once

#include "engine/canvas/graphics/mesh_effect.h"
#include "game/prelude.h"

namespace skerwind {

/// Adds four diagonally shifted copies of a text's glyphs, marked by an alpha of zero and with
/// their corner in `uv1`. The material "TextHalo" shows them as a glow.
class UITextUV2 : public MeshEffect {
 public:
  REFLECT(UITextUV2, MeshEffect);

  void ModifyMesh(VertexList& vertices) override;
};

}  // namespace skerwind
