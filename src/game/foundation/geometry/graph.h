#pragma once

#include <deque>
#include <vector>

#include "engine/math/vector.h"
#include "game/prelude.h"

namespace skerwind {

/// The cells of a closed polygon mesh, laid on the unit sphere: faces, their corner points, and
/// the edges between faces. Nodes point at each other, so a graph can be moved but not copied.
class Graph {
 public:
  /// A face or a point. After Setup both lists are rings that turn the same way round the normal.
  struct Node {
    std::vector<Node*> sames;   ///< A face's neighbouring faces; a point's neighbouring points.
    std::vector<Node*> others;  ///< A face's corners; the faces round a point.
    Vec3 pos;
    Vec3 normal;

    /// The index wraps round the ring, from minus its length upwards.
    static Node& GetNode(const std::vector<Node*>& ring, int index);
    Node& GetOther(int index) const { return GetNode(others, index); }
    Node& GetSame(int index) const { return GetNode(sames, index); }
    /// Whether they share at least two of their others.
    static bool NodesAreNeighbours(const Node& a, const Node& b);

    /// Chains `others` from neighbour to neighbour, and drops those that the chain cannot reach.
    void SortContinous();
    void SortClockwise();
    void CollectSames();
    void AveragePosition();
    void AverageNormal();
    void TrimExcess();
  };

  struct Face : Node {
    const std::vector<Node*>& Points() const { return others; }
    const std::vector<Node*>& Faces() const { return sames; }
  };

  struct Point : Node {
    const std::vector<Node*>& Points() const { return sames; }
    const std::vector<Node*>& Faces() const { return others; }
  };

  /// The side that two faces share. The four nodes go round it in the order given.
  struct Edge {
    Node* faceA;
    Node* pointA;
    Node* faceB;
    Node* pointB;
    Vec3 pos;  ///< Midway between the faces.
  };

  Graph() = default;
  Graph(Graph&&) = default;
  Graph& operator=(Graph&&) = default;

  /// Completes a graph whose faces and points list each other in `others`.
  void Setup();
  void GenerateEdges();
  /// Pulls every node a little towards its neighbours.
  void Smooth();

  std::deque<Face> faces;
  std::deque<Point> points;
  std::vector<Edge> edges;

 private:
  /// Faces first, then points.
  std::vector<Node*> AllNodes();
};

}  // namespace skerwind
