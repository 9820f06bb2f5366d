#pragma once

#include <memory>
#include <vector>

#include "engine/canvas/graphics/graphic.h"
#include "game/prelude.h"

namespace skerwind {

/// Draws the lists that its owner fills, tinted by its colour. The owner marks the vertices dirty
/// after changing them, and the material after changing `texture`.
class UIVertexListGraphic : public Graphic {
 public:
  REFLECT(UIVertexListGraphic, Graphic);

  /// Empties both lists, also for those that share them.
  void Clear();

  void SetColor(Color value) override;

  /// Several graphics may share one list.
  std::shared_ptr<std::vector<CanvasVertex>> verts = std::make_shared<std::vector<CanvasVertex>>();
  std::vector<int> tris;
  Ref<Texture> texture;

 protected:
  void FillMesh(VertexList& vertices) override { vertices.AddStream(*verts, tris); }
  void UpdateMaterial() override;
  Ref<Texture> MainTexture() const override { return texture; }
};

}  // namespace skerwind
