#pragma once

#include "engine/core/component.h"
#include "engine/gfx/gizmos.h"
#include "game/foundation/geometry/graph.h"

namespace skerwind {

/// Holds the graph of the mesh on its own object, from its creation on.
class GraphMesh : public Component, public IDrawGizmos {
 public:
  REFLECT(GraphMesh, Component);

  void OnCreate() override;
  void OnDrawGizmosSelected() override;

  std::shared_ptr<Graph> graph;
};

}  // namespace skerwind
