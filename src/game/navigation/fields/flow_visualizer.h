#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/islandgen/gen_info.h"

namespace engine {
class Mesh;
class MeshFilter;
}  // namespace engine

namespace skerwind {

class NavigationMesh;

/// Shows the island's navigation mesh as a render mesh, for developers.
class TriFlowVisualizer : public Component {
 public:
  REFLECT(TriFlowVisualizer, Component);

  /// Copies the island's finished mesh into `mesh`.
  Routine<GenInfo> OnIslandProcess(Ref<NavigationMesh> islandMesh);

  void OnCreate() override;
  void OnDestroy() override;

  Ref<engine::MeshFilter> Mf();

  Ref<engine::Mesh> mesh;
  Ref<NavigationMesh> navMesh;

 private:
  Ref<engine::MeshFilter> filter;
};

}  // namespace skerwind
