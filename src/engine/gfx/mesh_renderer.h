#pragma once

#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"

namespace engine {

/// Says which mesh its object has. It does not own the mesh.
class MeshFilter : public Component {
 public:
  REFLECT(MeshFilter, Component);

  Ref<Mesh> mesh;
};

/// Draws the mesh of the `MeshFilter` on its object.
class MeshRenderer : public Renderer {
 public:
  REFLECT(MeshRenderer, Renderer);

  Bounds LocalBounds() const override;
  void CollectDraws(const Camera& camera, DrawList& list) override;

  /// Draws only `indexCount` of the mesh's indices from `firstIndex` on; all while it is negative.
  int firstIndex = 0;
  int indexCount = -1;

 private:
  const Mesh* FindMesh() const;

  mutable Ref<MeshFilter> filter;
};

}  // namespace engine
