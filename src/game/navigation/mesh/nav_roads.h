#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/gfx/gizmos.h"
#include "engine/math/matrix.h"
#include "game/gameflow/island/island_hooks.h"
#include "game/islandgen/gen_info.h"
#include "game/navigation/mesh/nav_pos.h"

namespace engine {
class Mesh;
class MeshFilter;
}  // namespace engine

namespace skerwind {

class NavSpotter;
class NavigationMesh;

/// Paths along an island's narrow walkways: a graph of closely spaced nodes threaded through the
/// strips of nav triangles one triangle wide, with a copy of each child mesh stamped at every node.
/// Only for looks.
class NavRoads : public Component, public IIslandFirstEnter, public engine::IDrawGizmos {
 public:
  REFLECT(NavRoads, Component);

  /// A developer's setting: the road graph, each link a yellow line, in the gizmo view.
  static inline bool show = false;

  struct Node {
    std::vector<Node*> nodes;  ///< Neighbours; one may appear twice.
    NavPos navPos;
    Vec3 Pos() const { return navPos.Pos(); }
    void SetPos(Vec3 p) { navPos.MoveTo(p); }
  };

  /// A child mesh part and the merged copy that replaces its mesh.
  struct MeshThing {
    Ref<engine::MeshFilter> filter;
    Ref<engine::Mesh> srcMesh;
    Ref<engine::Mesh> mergedMesh;
    Mat4 srcMatrix{1};
  };

  float spacing = 0.1f;  ///< Between consecutive nodes along a segment.

  /// Lays the roads over the island's walkable mesh, round its spots.
  Routine<GenInfo> OnIslandFirstEnter(Ref<Island> island) override;
  /// Lays the roads. `spotter` may be none; when given, roads stop at the spots' areas.
  Routine<GenInfo> OnIslandFirstEnter(const NavigationMesh& mesh, Ref<NavSpotter> spotter);

  const std::vector<std::unique_ptr<Node>>& Nodes() const { return nodes; }
  const std::vector<MeshThing>& MeshThings() const { return meshThings; }

  void OnDrawGizmos() override;

 private:
  using NodeTable = std::map<std::tuple<float, float, float>, Node*>;

  Node* GetNode(Vec3 pos, NodeTable& table, const Tri* tri);
  void Connect(Vec3 pos0, Vec3 pos1, NodeTable& table, const Tri* tri);
  void ConnectTriangle(const Tri* tri, const std::vector<bool>& isRoad, NodeTable& table);
  void MakeMeshThings();
  void MakeMesh(MeshThing& thing) const;

  std::vector<std::unique_ptr<Node>> nodes;
  std::vector<MeshThing> meshThings;
  bool madeMeshThings = false;
  Ref<NavSpotter> spotter;
};

}  // namespace skerwind
