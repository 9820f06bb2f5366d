#pragma once

#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/graphics/mesh_effect.h"
#include "game/prelude.h"

namespace engine {
class Sprite;
}

namespace skerwind {

class ColorObject;
class HeroDefinition;
class UiPolygon;

/// A hero's small flag as a ribbon of constant height along the path of a polygon's points,
/// textured with the flag along its length and shaded from the hero's colour at its foot to the
/// colour squared at its head. Without a flag, or along a path of no length, it draws nothing.
class SmallBannerGraphic : public Graphic {
 public:
  REFLECT(SmallBannerGraphic, Graphic);

  /// Shows this hero's flag in the hero's colour, keeping the present alpha.
  void Setup(const HeroDefinition& heroDef);

  Ref<Sprite> sprite;
  Ref<UiPolygon> polygon;

 protected:
  void FillMesh(VertexList& vertices) override;
  void UpdateMaterial() override;
  Ref<Material> DefaultMaterial() const override;

 private:
  static inline VertexList path;  ///< Scratch of every fill, on the main thread.
};

/// Tints every vertex of the graphic beside it by a shared palette colour.
class StyledUiGraphic : public MeshEffect {
 public:
  REFLECT(StyledUiGraphic, MeshEffect);

  void ModifyMesh(VertexList& vertices) override;

  Ref<ColorObject> colorObject;
};

}  // namespace skerwind
