#pragma once

#include "engine/core/component.h"
#include "game/foundation/geometry/graph.h"

namespace skerwind {

/// Tiles the `GraphMesh` on its object: every face, which must have four corners, gets a copy of a
/// square template bent to fit it.
class SquareSystem : public Component {
 public:
  REFLECT(SquareSystem, Component);

  void OnStart() override;
  void OnDestroy() override;

  /// Each call adds a further set of copies.
  void PlaceSquares();

  Ref<SceneObject> srcObj;  ///< Its meshes stand on the square from -0.5 to 0.5 in x and z.

 private:
  void PlaceSquare(const Graph::Face& face, float sideLength);

  std::shared_ptr<Graph> graph;
  std::vector<Ref<Object>> bentMeshes;
};

}  // namespace skerwind
