/*
 * Turns the one-triangle-wide strips of a navigation mesh into a graph of road nodes and stamps
 * child meshes along it. The laying routine marks the strip triangles, has ConnectTriangle link
 * their edge centres through Connect and GetNode, smooths the nodes, then rebuilds one merged mesh
 * per child part. A table keyed by position makes neighbouring triangles share nodes, and it is
 * used only while linking, before smoothing moves them. The work is spread over many yields, so
 * the mesh passed in must stay alive until the routine ends.
 */
#include "game/navigation/mesh/nav_roads.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/math/quaternion.h"
#include "game/foundation/debug/extra_gizmos.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spotter.h"

namespace skerwind {

DECLARE(NavRoads) { FIELDS(spacing); }

void NavRoads::OnDrawGizmos() {
  if (!show || nodes.empty()) return;
  // Nodes hold mesh-local points and all come from one mesh, so the first node's transform serves
  // for the whole graph.
  const NavigationMesh* mesh = nodes.front()->navPos.GetNavigationMesh();
  if (!mesh) return;
  Gizmos::matrix = ExtraGizmos::CloserToCameraMatrix() * mesh->transform->LocalToWorld();
  Gizmos::color = kYellow;
  for (const std::unique_ptr<Node>& node : nodes)
    for (const Node* next : node->nodes) Gizmos::DrawLine(node->Pos(), next->Pos());
}

namespace {

constexpr int kRelaxPasses = 2;
constexpr float kEndScale = 2;  ///< A road's end is stamped larger.

}  // namespace

Routine<GenInfo> NavRoads::OnIslandFirstEnter(Ref<Island> island) {
  const Ref<NavigationMesh> mesh = island->navMesh();
  Routine<GenInfo> laying = OnIslandFirstEnter(*mesh, island->navSpotter);
  while (laying.Step()) co_yield laying.Current();
}

Routine<GenInfo> NavRoads::OnIslandFirstEnter(const NavigationMesh& mesh,
                                              Ref<NavSpotter> navSpotter) {
  // When the component is disabled, the routine ends before touching any earlier roads.
  if (!IsEnabled()) co_return;
  spotter = navSpotter;
  // A road triangle has all three corners on the border: a strip one triangle wide.
  std::vector<bool> isRoad(mesh.tris.size(), false);
  std::vector<const Tri*> roadTris;
  for (const Tri* tri : mesh.tris) {
    if (tri->BorderCount() > 2) {
      // Indexed by the triangle's own index, which must therefore lie within mesh.tris.
      isRoad[tri->index] = true;
      roadTris.push_back(tri);
    }
  }
  NodeTable table;
  nodes.clear();
  co_yield {"NavRoads"};

  for (const Tri* tri : roadTris) {
    ConnectTriangle(tri, isRoad, table);
    co_yield {"NavRoads"};
  }

  // Each pass moves a node halfway to the mean of its neighbours: one at (0, 0, 1) between (-1, 0,
  // 0) and (1, 0, 0) goes to (0, 0, 0.5). Nodes are updated in place, so later ones see neighbours
  // already moved.
  for (int pass = 0; pass < kRelaxPasses; ++pass) {
    for (const auto& node : nodes) {
      // Road ends stay put, or smoothing would shorten the road. Connect links every node it
      // makes, so the division below never meets zero.
      if (node->nodes.size() == 1) continue;
      Vec3 mean(0);
      for (const Node* n : node->nodes) mean += n->Pos();
      mean /= static_cast<float>(node->nodes.size());
      node->SetPos((node->Pos() + mean) * 0.5f);
      co_yield {"NavRoads"};
    }
  }

  // Done once only: afterwards the filters hold the merged meshes, and a second run would take
  // those as sources.
  if (!madeMeshThings) MakeMeshThings();
  for (MeshThing& thing : meshThings) MakeMesh(thing);
  co_yield {"NavRoads"};
}

// Chooses segments by how many edges lead to another road triangle. With one, the road runs on to
// the first other non-border edge, where the strip meets wider ground, and a dead end gets
// nothing. Two are joined straight across, three meet at a middle point, and none leaves the
// triangle empty.
void NavRoads::ConnectTriangle(const Tri* tri, const std::vector<bool>& isRoad, NodeTable& table) {
  std::vector<int> joined;
  for (int k = 0; k < 3; ++k) {
    if (tri->tris[k] && isRoad[tri->tris[k]->index]) joined.push_back(k);
  }
  if (joined.size() == 1) {
    for (int k = 0; k < 3; ++k) {
      if (k == joined[0] || tri->edges[k]->border) continue;
      Connect(tri->edges[joined[0]]->pos, tri->edges[k]->pos, table, tri);
      break;
    }
  } else if (joined.size() == 2) {
    Connect(tri->edges[joined[0]]->pos, tri->edges[joined[1]]->pos, table, tri);
  } else if (joined.size() == 3) {
    const Vec3 c = (tri->edges[0]->pos + tri->edges[1]->pos + tri->edges[2]->pos) / 3.0f;
    for (int k = 0; k < 3; ++k) Connect(c, tri->edges[k]->pos, table, tri);
  }
}

// Nodes are matched by the exact coordinates asked for, not by where the walk ended. The first
// triangle to ask places the node; unique_ptr keeps its address fixed while the vector grows.
NavRoads::Node* NavRoads::GetNode(Vec3 pos, NodeTable& table, const Tri* tri) {
  Node*& slot = table[{pos.x, pos.y, pos.z}];
  if (slot == nullptr) {
    auto& node = nodes.emplace_back(std::make_unique<Node>());
    node->navPos = NavPos(tri, pos);
    slot = node.get();
  }
  return slot;
}

void NavRoads::Connect(Vec3 pos0, Vec3 pos1, NodeTable& table, const Tri* tri) {
  // Cut the segment back to the edge of any spot's area it touches; drop it between two spots.
  if (spotter) {
    // Counts segment ends found inside areas. One is pulled to the area's point nearest the other
    // end; a second drops the segment, which also covers a segment lying wholly within one area.
    int count = 0;
    for (const NavSpot* spot : spotter->navSpots) {
      const Bounds& b = spot->meshBounds;
      if (b.Contains(pos0)) {
        if (++count == 2) return;
        pos0 = b.ClosestPoint(pos1);
      }
      if (b.Contains(pos1)) {
        if (++count == 2) return;
        pos1 = b.ClosestPoint(pos0);
      }
    }
  }
  // Rounding down keeps gaps from falling below the spacing: length 0.35 at spacing 0.1 gives 3
  // steps of about 0.117. A shorter segment still gets one step, so its ends are linked.
  const int steps = std::max(1, static_cast<int>(Distance(pos0, pos1) / spacing));
  Node* node = GetNode(pos0, table, tri);
  for (int r = 1; r <= steps; ++r) {
    Node* next = GetNode(LerpUnclamped(pos0, pos1, static_cast<float>(r) / steps), table, tri);
    // Links go both ways, so a single entry marks a road's end for the smoothing and the stamp
    // size.
    node->nodes.push_back(next);
    next->nodes.push_back(node);
    node = next;
  }
}

void NavRoads::MakeMeshThings() {
  madeMeshThings = true;
  for (const Ref<MeshFilter>& filter : GetComponentsInChildren<MeshFilter>()) {
    if (!filter->mesh) continue;
    MeshThing& thing = meshThings.emplace_back();
    thing.filter = filter;
    thing.srcMesh = filter->mesh;
    // Must be read before the loop below resets the transforms, or the part's placement would be
    // lost.
    thing.srcMatrix = filter->transform->LocalToWorld();
    thing.mergedMesh = CreateAsset<Mesh>();
    filter->mesh = thing.mergedMesh;
  }
  // The stamps are placed by their matrices now, so the parts themselves sit at the origin.
  for (const Ref<Transform>& part : GetComponentsInChildren<Transform>()) {
    part->SetLocalPosition(Vec3(0));
    part->SetLocalScale(Vec3(1));
    part->SetLocalRotation(kNoRotation);
  }
}

void NavRoads::MakeMesh(MeshThing& thing) const {
  thing.mergedMesh->Clear();
  // Every copy keeps all that the source carries: its colours and UVs shade the road.
  const Geometry& src = thing.srcMesh->GetGeometry();
  Geometry merged;
  const size_t copies = nodes.size();
  const size_t count = src.positions.size();
  merged.positions.reserve(count * copies);
  merged.indices.reserve(src.indices.size() * copies);
  for (const auto& node : nodes) {
    const float scale = node->nodes.size() == 1 ? kEndScale : 1;
    // Applied right to left: scale, the part's own placement, then the move to the node. With an
    // identity placement, vertex (1, 0, 0) at an end node at (5, 0, 0) becomes (2, 0, 0), then (7,
    // 0, 0).
    const Mat4 matrix =
        TranslationMatrix(node->Pos()) * thing.srcMatrix * Trs(Vec3(0), kNoRotation, Vec3(scale));
    // Shifts this copy's indices past the vertices already merged: with 8 source vertices, the
    // third copy starts at 16.
    const int first = static_cast<int>(merged.positions.size());
    for (const Vec3& v : src.positions) merged.positions.push_back(MultiplyPoint(matrix, v));
    for (const Vec3& n : src.normals) {
      // The matrix may scale, so directions are brought back to unit length.
      merged.normals.push_back(Normalized(MultiplyVector(matrix, n)));
    }
    for (const Vec4& t : src.tangents) {
      // Only x, y and z are a direction; w passes through unchanged.
      const Vec3 along = Normalized(MultiplyVector(matrix, Vec3(t.x, t.y, t.z)));
      merged.tangents.emplace_back(along.x, along.y, along.z, t.w);
    }
    merged.colors.insert(merged.colors.end(), src.colors.begin(), src.colors.end());
    for (size_t set = 0; set < src.uvs.size(); ++set) {
      merged.uvs[set].insert(merged.uvs[set].end(), src.uvs[set].begin(), src.uvs[set].end());
    }
    for (const int i : src.indices) merged.indices.push_back(first + i);
  }
  Mesh& out = *thing.mergedMesh;
  out.SetVertices(merged.positions);
  out.SetNormals(merged.normals);
  out.SetTangents(merged.tangents);
  out.SetColors(merged.colors);
  for (size_t set = 0; set < merged.uvs.size(); ++set) {
    out.SetUvs(static_cast<int>(set), merged.uvs[set]);
  }
  // Set last, since the indices refer to the vertices given above.
  out.SetTriangles(merged.indices);
}

}  // namespace skerwind
