/*
 * Completes a graph whose nodes know only their others. Setup chains those lists into rings, gives
 * the rings one turning direction, reads the sames from them, moves the nodes onto the unit sphere
 * and joins faces by edges. Each step relies on the ones before it. Smooth needs the finished
 * lists.
 */
#include "game/foundation/geometry/graph.h"

#include <algorithm>
#include <set>

#include "engine/core/log.h"

namespace skerwind {

Graph::Node& Graph::Node::GetNode(const std::vector<Node*>& ring, int index) {
  const int count = static_cast<int>(ring.size());
  Assert(count > 0, "A graph node has no neighbours");
  // In a ring of 5, index 5 gives entry 0 and index -1 gives entry 4.
  return *ring.at((index + count) % count);
}

bool Graph::Node::NodesAreNeighbours(const Node& a, const Node& b) {
  return std::ranges::count_if(
             a.others, [&](Node* node) { return std::ranges::count(b.others, node) > 0; }) >= 2;
}

void Graph::Node::SortContinous() {
  if (others.empty()) return;
  auto rest = others.begin() + 1;
  // Entries before `rest` are already chained. The rotation brings the next neighbour to `rest`
  // and keeps the remaining ones in order.
  for (; rest != others.end(); ++rest) {
    const Node& last = **(rest - 1);
    const auto next = std::find_if(rest, others.end(),
                                   [&](Node* node) { return NodesAreNeighbours(last, *node); });
    if (next == others.end()) break;
    std::rotate(rest, next, next + 1);
  }
  others.erase(rest, others.end());
}

// Needs at least two others, or at() throws. It looks at the first two alone, so the ring must
// already be chained.
void Graph::Node::SortClockwise() {
  const Vec3 first = others.at(0)->pos;
  const Vec3 second = others.at(1)->pos;
  // Round a node at the origin with its normal along +z, a ring from (1, 0, 0) to (0, 1, 0) gives
  // -1 and stays. The opposite order gives 1 and is reversed.
  if (Dot(Cross(first - second, pos - first), normal) > 0) std::ranges::reverse(others);
}

void Graph::Node::CollectSames() {
  for (const Node* other : others) {
    const auto place = std::ranges::find(other->others, this) - other->others.begin();
    // The entry after this node in the other's ring is the next node of its own kind, so sames[i]
    // always belongs to others[i].
    sames.push_back(&other->GetOther(static_cast<int>(place) + 1));
  }
}

void Graph::Node::AveragePosition() {
  Vec3 sum = kZero;
  for (const Node* other : others) sum += other->pos;
  pos = sum / static_cast<float>(others.size());
}

void Graph::Node::AverageNormal() {
  Vec3 sum = kZero;
  for (const Node* other : others) sum += other->normal;
  normal = Normalized(sum);
}

void Graph::Node::TrimExcess() {
  sames.shrink_to_fit();
  others.shrink_to_fit();
}

void Graph::Setup() {
  for (Point& point : points) point.SortContinous();
  // Faces get their position and normal from their corners here, before SortClockwise reads them.
  for (Face& face : faces) {
    face.SortContinous();
    face.AveragePosition();
    face.AverageNormal();
  }
  const std::vector<Node*> nodes = AllNodes();
  for (Node* node : nodes) node->SortClockwise();
  // A separate pass, because CollectSames reads the rings of other nodes, which must all be turned
  // by then.
  for (Node* node : nodes) {
    node->CollectSames();
    node->pos = Normalized(node->pos);
    node->TrimExcess();
  }
  GenerateEdges();
}

void Graph::GenerateEdges() {
  std::set<std::pair<Node*, Node*>> joined;
  for (Face& face : faces) {
    for (int corner = 0; corner < std::ssize(face.others); ++corner) {
      Node& beyond = face.GetSame(corner);
      // The pair is put in pointer order, so the side is found from both faces but stored once.
      if (!joined.insert(std::minmax<Node*>({&face, &beyond})).second) continue;
      // The face beyond a corner shares that corner and the one before it, which are the two ends
      // of the side.
      edges.push_back({&face, &face.GetOther(corner), &beyond, &face.GetOther(corner - 1),
                       (face.pos + beyond.pos) / 2.0f});
    }
  }
}

void Graph::Smooth() {
  constexpr float kPull = 0.1f;
  for (Node* node : AllNodes()) {
    Vec3 shift = kZero;
    for (std::size_t i = 0; i < node->sames.size(); ++i) {
      shift += kPull * (node->sames[i]->pos - node->pos);
      shift += kPull * (node->others.at(i)->pos - node->pos);
    }
    // Nodes move in place, so later ones are pulled towards positions already changed. Three sames
    // and three others pull with a total weight of 0.6. Edge positions are not recomputed.
    node->pos = Normalized(node->pos + shift);
  }
}

std::vector<Graph::Node*> Graph::AllNodes() {
  std::vector<Node*> nodes;
  for (Face& face : faces) nodes.push_back(&face);
  for (Point& point : points) nodes.push_back(&point);
  return nodes;
}

}  // namespace skerwind
