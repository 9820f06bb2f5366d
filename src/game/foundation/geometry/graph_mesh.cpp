/*
 * Builds a graph from the object's mesh at creation, and draws it while the object is selected:
 * edges in blue, faces in red and points in yellow. All three use one ring helper, which takes a
 * centre and the nodes round it.
 */
#include "game/foundation/geometry/graph_mesh.h"

#include "engine/gfx/mesh_renderer.h"
#include "game/foundation/geometry/graph_tools.h"

namespace skerwind {
namespace {

constexpr float kDotRadius = 0.01f;
constexpr float kNormalLength = 0.02f;
constexpr float kRingInset = 0.1f;
constexpr float kSpokeLength = 0.3f;

void DrawRing(Vec3 center, std::span<Graph::Node* const> ring) {
  Gizmos::DrawSphere(center, kDotRadius);
  const auto corner = [&](size_t i) {
    // The remainder closes the ring, as the corner after the last is the first. The inset of a
    // tenth keeps neighbouring rings apart.
    return Lerp(ring[i % ring.size()]->pos, center, kRingInset);
  };
  for (size_t i = 0; i < ring.size(); ++i) Gizmos::DrawLine(corner(i), corner(i + 1));
}

void DrawNode(const Graph::Node& node) {
  DrawRing(node.pos, node.others);
  Gizmos::DrawRay(node.pos, node.normal * kNormalLength);
  // Each spoke covers 0.3 of the way, so spokes from two neighbours leave a gap of 0.4 between
  // them.
  for (const Graph::Node* same : node.sames)
    Gizmos::DrawLine(Lerp(node.pos, same->pos, kSpokeLength), node.pos);
}

}  // namespace

DECLARE(GraphMesh) {}

void GraphMesh::OnCreate() {
  // Needs a MeshFilter with a mesh on the same object.
  graph = std::make_shared<Graph>(GraphTools::MeshToGraph(*GetComponent<MeshFilter>()->mesh));
}

void GraphMesh::OnDrawGizmosSelected() {
  if (!graph) return;
  // Graph positions lie on a unit sphere in the object's own space, so the object's matrix must
  // apply before anything is drawn.
  Gizmos::matrix = transform->LocalToWorld();
  Gizmos::color = kBlue;
  for (const Graph::Edge& edge : graph->edges) {
    DrawRing(edge.pos, std::array{edge.faceA, edge.pointA, edge.faceB, edge.pointB});
  }
  Gizmos::color = kRed;
  for (const Graph::Face& face : graph->faces) DrawNode(face);
  Gizmos::color = kYellow;
  for (const Graph::Point& point : graph->points) DrawNode(point);
}

}  // namespace skerwind
