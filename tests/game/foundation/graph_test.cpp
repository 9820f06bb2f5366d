/*
 * Turns a cube mesh into a graph of faces, points and edges, then bends copies of a tile onto its
 * faces. Corners that share a position have to be joined on the way, since the cube is built from
 * separate squares. The graph lives on the unit sphere, and the expected positions of the bent
 * tiles are derived from that.
 */
#include "engine/gfx/mesh_renderer.h"
#include "game/foundation/geometry/graph_mesh.h"
#include "game/foundation/geometry/graph_tools.h"
#include "game/foundation/geometry/square_system.h"
#include "support/engine_test.h"
#include "support/near.h"

namespace skerwind {
namespace {

using test::Near;

/// A square one unit across, facing up.
Geometry Square() {
  // The winding matters: Cross(p1 - p0, p2 - p0) points up, and the bending test uses the same
  // product to detect a tile turned inside out.
  return {.positions = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}},
          .normals = std::vector(4, kUp),
          .indices = {0, 1, 2, 0, 2, 3}};
}

/// Six separate squares, with normals that point away from the centre.
Ref<Mesh> Cube() {
  const Ref<Mesh> mesh = CreateAsset<Mesh>();
  Geometry& cube = mesh->Edit();
  for (const Vec3& side : {kUp, kDown, kLeft, kRight, kForward, kBack}) {
    cube.Append(Square(), Trs(side / 2.0f, FromToRotation(kUp, side), kOne));
  }
  for (int i = 0; i < cube.VertexCount(); ++i) {
    // The sign moves each coordinate from about 0.5 to exactly 1, which clears the rounding left
    // by the rotations. Corners of neighbouring squares then match exactly, and the cube is two
    // units across.
    cube.positions[i] = glm::sign(cube.positions[i]);
    cube.normals[i] = Normalized(cube.positions[i]);
  }
  return mesh;
}

class Graphs : public test::EngineTest {};

TEST_F(Graphs, ACubeGivesRingsThatAllTurnTheSameWay) {
  Graph graph = GraphTools::MeshToGraph(*Cube());
  // The 12 triangles pair up into 6 faces, and the 24 vertices join into 8 points. The 12 edges
  // leave out the diagonals inside the squares.
  ASSERT_EQ(graph.faces.size(), 6u);
  ASSERT_EQ(graph.points.size(), 8u);
  ASSERT_EQ(graph.edges.size(), 12u);
  const auto expectRing = [](const Graph::Node& node, int count) {
    EXPECT_TRUE(Near(node.pos, node.normal));
    ASSERT_EQ(std::ssize(node.sames), count);
    for (int i = 0; i < count; ++i) {
      EXPECT_TRUE(Graph::Node::NodesAreNeighbours(node, node.GetSame(i)));
      // In the last round i + 1 equals the count, so GetOther has to wrap to the first neighbour
      // to close the ring. A positive product means that each pair turns the same way round the
      // normal.
      EXPECT_GT(Dot(Cross(node.GetOther(i).pos, node.GetOther(i + 1).pos), node.normal), 0);
    }
  };
  for (const Graph::Face& face : graph.faces) expectRing(face, 4);
  for (const Graph::Point& point : graph.points) expectRing(point, 3);
  for (const Graph::Edge& edge : graph.edges) {
    // Edges are compared by direction, so their distance from the centre is left open.
    EXPECT_TRUE(Near(Normalized(edge.pointA->pos + edge.pointB->pos), Normalized(edge.pos)));
  }

  Graph::Face& top = graph.faces.front();
  // This pushes the face off its axis to x = 0.29. Smoothing must pull it back towards its
  // neighbours without leaving the unit sphere.
  top.pos = Normalized(Vec3(0.3f, 1, 0));
  graph.Smooth();
  EXPECT_LT(top.pos.x, 0.2f);
  EXPECT_NEAR(Length(top.pos), 1, 1e-5f);
}

TEST_F(Graphs, ADoubledTriangleIsRefused) {
  const Ref<Mesh> mesh = Cube();
  std::vector<int>& indices = mesh->Edit().indices;
  // The edges of this triangle now belong to three triangles each, which a closed surface cannot
  // have.
  indices.insert(indices.end(), {0, 1, 2});
  EXPECT_ANY_THROW(GraphTools::MeshToGraph(*mesh));
}

TEST_F(Graphs, SquaresAreBentOntoTheFacesWithTheirHeightAlongTheNormals) {
  const Ref<SceneObject> tile = SceneObject::Create("Tile");
  const Ref<SceneObject> lid = SceneObject::Create("Lid", tile->transform);
  lid->transform->SetLocalPosition(kUp * 0.5f);
  const Ref<Mesh> square = lid->AddComponent<MeshFilter>()->mesh = CreateAsset<Mesh>();
  square->Edit() = Square();

  const Ref<SceneObject> globe = SceneObject::Create("Globe");
  const Vec3 center(5, 0, 0);
  globe->transform->SetLocalPosition(center);
  globe->AddComponent<MeshFilter>()->mesh = Cube();
  globe->AddComponent<GraphMesh>();
  globe->AddComponent<SquareSystem>()->srcObj = tile;
  RunFrames();

  ASSERT_EQ(globe->transform->ChildCount(), 6);
  // On the unit sphere a face of the cube is 2 / sqrt(3) = 1.155 wide, and the lid's height of 0.5
  // grows with it to 0.577. A corner ends 1.577 from the centre, or 0.911 along each axis.
  const float cornerReach = (1 + 0.5f * 2 / std::sqrt(3.0f)) / std::sqrt(3.0f);
  for (const Ref<Transform> copy : globe->transform->Children()) {
    const Ref<MeshFilter> bent = copy->GetComponentInChildren<MeshFilter>();
    EXPECT_TRUE(Near(copy->Up(), copy->LocalPosition()));
    const std::vector<Vec3>& corners = bent->mesh->Vertices();
    EXPECT_GT(Cross(corners[1] - corners[0], corners[2] - corners[0]).y, 0) << "turned inside out";
    for (size_t i = 0; i < corners.size(); ++i) {
      const Vec3 corner = bent->transform->TransformPoint(corners[i]) - center;
      // Taking absolute values folds the eight corners of the globe onto one, so a single expected
      // value serves every tile.
      EXPECT_TRUE(Near(glm::abs(corner), Vec3(cornerReach)));
      EXPECT_TRUE(
          Near(bent->transform->TransformDirection(bent->mesh->Normals()[i]), Normalized(corner)));
    }
  }
  // The tile's own mesh must stay flat, so the bending has to work on copies.
  EXPECT_EQ(square->Vertices(), Square().positions);
  EXPECT_EQ(Gizmos::Collect({}, globe).Lines().VertexCount(), 0);
  // Lines are drawn when the globe is also passed as the last argument, and not otherwise.
  EXPECT_GT(Gizmos::Collect({}, globe, globe).Lines().VertexCount(), 0);
}

}  // namespace
}  // namespace skerwind
