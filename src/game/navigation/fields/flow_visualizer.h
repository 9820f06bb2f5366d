#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/gameflow/island/island_hooks.h"
#include "game/islandgen/gen_info.h"

namespace engine {
class Mesh;
class MeshFilter;
}  // namespace engine

namespace skerwind {

class NavigationMesh;

/// Shows the island's navigation mesh as a render mesh, for developers. It runs with the island's
/// processors, after the navigation manager; its renderer starts switched off.
class TriFlowVisualizer : public Component, public IIslandProcessor {
 public:
  REFLECT(TriFlowVisualizer, Component);

  /// Copies the island's finished navigation mesh into `mesh`.
  Routine<GenInfo> OnIslandProcess(Ref<Island> island, const SavedWave& savedWave) override;
  /// Copies `islandMesh` into `mesh`.
  void Show(Ref<NavigationMesh> islandMesh);

  void OnCreate() override;
  void OnDestroy() override;

  Ref<engine::MeshFilter> Mf();

  Ref<engine::Mesh> mesh;
  Ref<NavigationMesh> navMesh;

 private:
  Ref<engine::MeshFilter> filter;
};

}  // namespace skerwind
