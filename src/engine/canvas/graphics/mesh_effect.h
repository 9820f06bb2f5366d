#pragma once

#include "engine/canvas/graphics/graphic.h"

namespace engine {

/// A component that changes the mesh of the graphic on its object, after that is filled. Effects
/// run in the order of the components, whether enabled or not.
class IMeshEffect {
 public:
  virtual void ModifyMesh(VertexList& vertices) = 0;

 protected:
  ~IMeshEffect() = default;
};

/// An effect that has the mesh rebuilt whenever it is switched or its fields are animated.
class MeshEffect : public CanvasElement, public IMeshEffect {
 public:
  REFLECT(MeshEffect, CanvasElement);

  Ref<Graphic> GetGraphic() const { return GetComponent<Graphic>(); }
  /// Harmless without a graphic.
  void SetVerticesDirty();

  void OnEnable() override { SetVerticesDirty(); }
  void OnDisable() override { SetVerticesDirty(); }
  void OnFieldsChanged() override { SetVerticesDirty(); }
};

}  // namespace engine
