#pragma once

#include "engine/canvas/graphics/graphic.h"
#include "engine/gfx/sprite.h"
#include "game/prelude.h"

namespace skerwind {

class LineFrontier;

/// One frontier line of the campaign map, drawn as a textured ribbon along the sampled line of its
/// depth. A depth between two whole ones blends the two neighbouring lines, which is how the main
/// line glides from one depth to the next.
class LineFrontierGraphic : public Graphic {
 public:
  REFLECT(LineFrontierGraphic, Graphic);

  LineFrontierGraphic& Set(Ref<LineFrontier> lines, float depth);

  float frontierDepth() const { return _frontierDepth; }
  void SetFrontierDepth(float value) { ChangeVertices(_frontierDepth, value); }
  float width() const { return _width; }
  void SetWidth(float value) { ChangeVertices(_width, value); }
  float pixelWidth() const { return _pixelWidth; }
  void SetPixelWidth(float value) { ChangeVertices(_pixelWidth, value); }

  int spriteRange = 1;  ///< Samples over which the texture runs across the sprite once.
  Ref<Sprite> sprite;   ///< None spans the whole texture.
  Ref<LineFrontier> lineFrontier;

  void FillMesh(VertexList& vertices) override;

 protected:
  void UpdateMaterial() override;
  Ref<Texture> MainTexture() const override;

 private:
  float _frontierDepth = 0;
  float _width = 1;  ///< In map units.
  float _pixelWidth =
      1;  ///< For the shader, which keeps the ribbon this many pixels wide at least.
};

}  // namespace skerwind
