/*
 * Turns a triangle mesh into a graph of polygons. Vertices at one position become one point, while
 * triangles that share a side by vertex index are gathered into one face. Polygons therefore stay
 * apart only where the mesh repeats the vertices along their border. Graph::Setup then orders the
 * lists and adds the edges.
 */
#include "game/foundation/geometry/graph_tools.h"

#include "engine/gfx/mesh.h"
#include "engine/math/hash.h"

namespace skerwind::GraphTools {
namespace {

using Side = std::pair<int, int>;

struct Triangle {
  std::array<int, 3> indices;
  // Null along the border of a polygon.
  std::array<Triangle*, 3> triangles{};  ///< Across each side, where one shares its vertices.
  bool grouped = false;

  Side GetEdge(int side) const { return {indices[side], indices[(side + 1) % 3]}; }
  Side GetReverseEdge(int side) const { return {indices[(side + 1) % 3], indices[side]}; }
};

/// Adds a point for each distinct position, and returns the point of each vertex.
std::vector<Graph::Point*> AddPoints(Graph& graph, const Mesh& mesh) {
  std::unordered_map<Vec3, Graph::Point*, Hasher> byPosition;
  std::vector<Graph::Point*> byVertex;
  for (int i = 0; i < mesh.VertexCount(); ++i) {
    // A reference into the map, so setting it below also fills the entry. A new entry is null, and
    // the first vertex at a position supplies the normal.
    Graph::Point*& point = byPosition[mesh.Vertices()[i]];
    if (!point) {
      // Growing a deque at its end leaves its elements where they are, so these pointers stay
      // valid.
      point = &graph.points.emplace_back();
      point->pos = mesh.Vertices()[i];
      point->normal = mesh.Normals().at(i);
    }
    byVertex.push_back(point);
  }
  return byVertex;
}

std::vector<Triangle> LinkedTriangles(const std::vector<int>& indices) {
  // Sized once and never grown, because the map and the triangles hold pointers into it.
  std::vector<Triangle> triangles(indices.size() / 3);
  std::map<Side, Triangle*> across;
  for (size_t i = 0; i < triangles.size(); ++i) {
    std::copy_n(indices.begin() + i * 3, 3, triangles[i].indices.begin());
    for (int side = 0; side < 3; ++side) {
      // Stored under the reversed side: triangle 0, 1, 2 is filed under (1, 0), which is where
      // triangle 1, 0, 3 looks for its neighbour.
      const bool added = across.emplace(triangles[i].GetReverseEdge(side), &triangles[i]).second;
      if (!added) Fail("Triangle {} runs along a side in the same direction as another", i);
    }
  }
  for (Triangle& triangle : triangles) {
    // A side that nobody filed gives a new null entry, which marks a border.
    for (int side = 0; side < 3; ++side) triangle.triangles[side] = across[triangle.GetEdge(side)];
  }
  return triangles;
}

/// All the triangles that hang together with `first`, nearest first.
std::vector<Triangle*> FloodPolygon(Triangle& first) {
  std::vector polygon{&first};
  first.grouped = true;
  // Goes by index, since the list grows during the loop and its iterators would not survive.
  for (size_t i = 0; i < polygon.size(); ++i) {
    for (Triangle* neighbour : polygon[i]->triangles) {
      // The exchange marks a triangle as it tests it, so none enters twice.
      if (neighbour && !std::exchange(neighbour->grouped, true)) polygon.push_back(neighbour);
    }
  }
  return polygon;
}

void AddCorner(Graph::Face& face, Graph::Point& point) {
  // Triangles of one polygon share corners, so repeats are skipped. Both lists are filled
  // together, as Setup expects, and their order does not matter yet.
  if (std::ranges::count(face.others, &point) > 0) return;
  face.others.push_back(&point);
  point.others.push_back(&face);
}

}  // namespace

Graph MeshToGraph(const Mesh& mesh) {
  Graph graph;
  const std::vector<Graph::Point*> points = AddPoints(graph, mesh);
  std::vector<Triangle> triangles = LinkedTriangles(mesh.Triangles());
  Log::Info("tri count= {}", triangles.size());

  for (Triangle& first : triangles) {
    // A triangle already taken belongs to an earlier face, so each polygon starts just one.
    if (first.grouped) continue;
    Graph::Face& face = graph.faces.emplace_back();
    for (const Triangle* triangle : FloodPolygon(first)) {
      for (const int index : triangle->indices) AddCorner(face, *points.at(index));
    }
  }
  // Must wait until all faces are in, because it sorts the faces round each point.
  graph.Setup();
  Log::Info("{}", graph.faces.size());
  Log::Info("{}", graph.points.size());
  return graph;
}

}  // namespace skerwind::GraphTools
