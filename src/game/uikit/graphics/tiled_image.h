#pragma once

#include "engine/canvas/graphics/graphic.h"
#include "game/prelude.h"

namespace engine {
class Sprite;
}

namespace skerwind {

/// Repeats a sprite across its rectangle from the vertical centre line outwards, each tile the
/// mirror of its neighbour, the outermost ones cut at the edges. The sprite spans the full height;
/// the renderer's colour tints it.
class TiledImage : public Graphic {
 public:
  REFLECT(TiledImage, Graphic);

  Ref<Sprite> sprite() const { return _sprite; }
  void sprite(Ref<Sprite> value);

  float aspectRatio = 1;  ///< Horizontal stretch of each tile.
  /// The tile's width grows with the rectangle's height, so the sprite keeps its proportions.
  bool keepAspectRatio = true;

 protected:
  void FillMesh(VertexList& vertices) override;
  void UpdateMaterial() override;
  Ref<Texture> MainTexture() const override;

 private:
  Ref<Sprite> _sprite;
};

}  // namespace skerwind
