#pragma once

#include "engine/canvas/graphics/graphic.h"
#include "game/prelude.h"

namespace skerwind {

/// Fills its rectangle with a repeating pattern that starts at each corner and runs towards the
/// centre, so it is symmetric about both centre lines. Nine vertices in rows of three, fanned from
/// the centre: the grid that `CornerDistanceFieldSettings` shapes. The pattern's texture must
/// repeat; the renderer's colour tints it.
class DecorImage : public Graphic {
 public:
  REFLECT(DecorImage, Graphic);

  Ref<Texture> tex() const { return _tex; }
  void tex(Ref<Texture> value);
  /// Repeats of the texture across each half, per texture size of rectangle.
  float tiling() const { return _tiling; }
  void tiling(float value);

  /// Turns to the next of the eight ways of laying the texture.
  void IterateOrientation();
  void DoubleTiling() { tiling(_tiling * 2); }
  void HalveTiling() { tiling(_tiling * 0.5f); }

  /// Bit 0: as stored rather than transposed; bit 1: u runs down from 1; bit 2: v runs down from 1.
  int orientation = 0;

 protected:
  void FillMesh(VertexList& vertices) override;
  void UpdateMaterial() override;
  Ref<Texture> MainTexture() const override { return _tex; }

 private:
  static inline std::array<CanvasVertex, 9> verts{};

  Ref<Texture> _tex;
  float _tiling = 2;
};

}  // namespace skerwind
