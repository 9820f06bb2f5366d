/*
 * Holds the graph operations that campaign creation builds on: choosing nodes, pruning, indexing
 * links and measuring distances. Nodes find their links through index ranges into one sorted list,
 * so any change to the links must be followed by CalculateIndexRanges before neighbours are read
 * again. OrderConnections and both removal methods do that themselves. ChoseNode, RandomWalk and
 * CreateOffshoot mark nodes as chosen or forbidden, and the removal methods then drop what was not
 * chosen.
 */
#include "game/campaigngen/graph/proto_campaign.h"

#include <algorithm>
#include <climits>

#include "engine/math/random.h"
#include "game/campaign/level_state.h"
#include "game/foundation/math/extra_math.h"
#include "game/foundation/pools/list_pool.h"

namespace skerwind {
namespace {

/// Returns a pooled list on every path out of a function.
struct PooledList {
  explicit PooledList(size_t capacity) : list(ListPool<int>::GetList(capacity)) {}
  ~PooledList() { ReturnToListPool(list); }
  std::vector<int> list;
};

}  // namespace

int Node::Compare(const Node& node0, const Node& node1) {
  if (node0.stepsFromStart != node1.stepsFromStart) {
    return node0.stepsFromStart < node1.stepsFromStart ? -1 : 1;
  }
  if (node0.stepsFromEnd != node1.stepsFromEnd) {
    return node0.stepsFromEnd > node1.stepsFromEnd ? -1 : 1;
  }
  if (node0.pos.x != node1.pos.x) return node0.pos.x < node1.pos.x ? -1 : 1;
  return 0;
}

std::shared_ptr<LevelState> Node::GetLevelState() const {
  auto level = std::make_shared<LevelState>();
  level->width = width;
  level->height = height;
  level->frontierDepth = frontierDepth;
  level->stepsFromStart = stepsFromStart;
  level->stepsFromEnd = stepsFromEnd;
  level->SetPos(pos);
  // Takes a draw from the random generator, so two calls on the same node give different seeds and
  // shift later draws.
  level->seed = Random::Range(INT_MIN, INT_MAX);
  return level;
}

std::vector<int> ProtoCampaign::Neighbours(int index) const {
  const Node& node = nodes.at(index);
  std::vector<int> found;
  for (int k = node.connectionIndex0; k < node.connectionIndex1; ++k) {
    found.push_back(connections.at(k).y);
  }
  return found;
}

bool ProtoCampaign::IsLinked(int from, int to) const {
  const Node& node = nodes.at(from);
  for (int k = node.connectionIndex0; k < node.connectionIndex1; ++k) {
    if (connections.at(k).y == to) return true;
  }
  return false;
}

// Only idle nodes pass, so a node is counted once in chosenCount and in the sums behind XWeight.
// RandomWalk relies on this when its path contains nodes that were already chosen.
bool ProtoCampaign::ChoseNode(int index) {
  Node node = nodes.at(index);
  if (node.state != Node::State::Idle) return false;
  chosenCount += 1;
  const float area = node.Area();
  xTotal += area * node.pos.x;
  xDenom += area;
  node.state = Node::State::Chosen;
  nodes.at(index) = node;
  for (int k = node.connectionIndex0; k < node.connectionIndex1; ++k) {
    nodes.at(connections.at(k).y).chosenNeigbours += 1;
  }
  return true;
}

bool ProtoCampaign::RandomWalk(int index, int maxCount) {
  const Node& start = nodes.at(index);
  if (start.state != Node::State::Chosen) return false;
  float currentX = start.pos.x;
  int rangeStart = start.connectionIndex0;
  int rangeEnd = start.connectionIndex1;
  // Starts right of the centre walk left, all others walk right. Steps that keep the same x are
  // allowed.
  const float sign = start.pos.x > 0 ? -1.0f : 1.0f;
  const int budget = maxCount - chosenCount;
  PooledList walk(std::max(budget, 0));
  if (budget < 1) return false;

  int idle = 0;
  int lastChosen = 0;
  do {
    const int count = rangeEnd - rangeStart;
    const float value = Random::Value();
    const int first = Random::Range(0, count);
    bool taken = false;
    for (int j = 0; j < count && !taken; ++j) {
      // Tries each link once from a random start, in either direction. With four links and first =
      // 1 the order is 1, 2, 3, 0 or 0, 3, 2, 1.
      const int k = value > 0.5f ? (first + j) % count : (count + first - 1 - j) % count;
      const int candidate = connections.at(rangeStart + k).y;
      const Node& next = nodes.at(candidate);
      if (next.state == Node::State::Forbidden || sign * (next.pos.x - currentX) < 0) continue;
      currentX = next.pos.x;
      rangeStart = next.connectionIndex0;
      rangeEnd = next.connectionIndex1;
      if (next.state == Node::State::Chosen) {
        // The size before the push is the number of nodes walked before this chosen one, so the
        // later resize keeps exactly those.
        lastChosen = static_cast<int>(walk.list.size());
      } else {
        idle += 1;
      }
      walk.list.push_back(candidate);
      taken = true;
    }
    if (!taken) break;
  } while (idle < budget);

  // No node has been changed up to here, so a failed walk leaves the graph as it was. A chosen
  // node met on the first step also counts as failure, as nothing lies between. After idle, idle,
  // chosen, idle the value is 2: the first two are chosen and the tail is dropped.
  if (lastChosen < 1) return false;
  walk.list.resize(lastChosen);
  for (const int node : walk.list) ChoseNode(node);
  return true;
}

bool ProtoCampaign::CreateOffshoot(int index) {
  Node node = nodes.at(index);
  if (node.state != Node::State::Idle || node.type != Node::Type::Normal ||
      node.ConnectionCount() == 0) {
    return false;
  }
  int chosen = 0;
  for (int k = node.connectionIndex0; k < node.connectionIndex1; ++k) {
    // Stops at the second chosen neighbour, before anything is written.
    if (nodes.at(connections.at(k).y).state == Node::State::Chosen && ++chosen > 1) return false;
  }
  if (chosen != 1) return false;
  node.state = Node::State::Chosen;
  node.type = Node::Type::Offshoot;
  nodes.at(index) = node;
  for (int k = node.connectionIndex0; k < node.connectionIndex1; ++k) {
    Node& neighbour = nodes.at(connections.at(k).y);
    // The one chosen neighbour becomes a buffer too but stays chosen. Buffer nodes get no reward
    // from PairChokepoints or PlaceScored.
    neighbour.type = Node::Type::Buffer;
    if (neighbour.state != Node::State::Chosen) neighbour.state = Node::State::Forbidden;
  }
  return true;
}

int ProtoCampaign::ConnectionSorter(Vec2Int a, Vec2Int b) const {
  if (a.x != b.x) return a.x < b.x ? -1 : 1;
  const float angleA = ExtraMath::Atan2(nodes.at(a.y).pos - nodes.at(a.x).pos);
  const float angleB = ExtraMath::Atan2(nodes.at(b.y).pos - nodes.at(b.x).pos);
  if (angleA != angleB) return angleA < angleB ? -1 : 1;
  return 0;
}

// Sorts the links by source and angle, then records where each source's run begins and ends.
// Sources 0, 0, 1, 3 give node 0 the range 0 to 2, node 1 the range 2 to 3 and node 3 the range 3
// to 4. Apart from node 0, a node without links is not written. Offsets are stored as int16_t, so
// the list must not exceed 32767 links.
void ProtoCampaign::CalculateIndexRanges() {
  std::ranges::stable_sort(connections,
                           [&](Vec2Int a, Vec2Int b) { return ConnectionSorter(a, b) < 0; });
  int source = 0;
  int runStart = 0;
  const auto close = [&](int end) {
    Node& node = nodes.at(source);
    node.connectionIndex0 = static_cast<int16_t>(runStart);
    node.connectionIndex1 = static_cast<int16_t>(end);
  };
  for (int k = 0; k < std::ssize(connections); ++k) {
    if (connections[k].x == source) continue;
    close(k);
    source = connections[k].x;
    runStart = k;
  }
  if (!nodes.empty()) close(static_cast<int>(connections.size()));
}

void ProtoCampaign::OrderConnections() {
  // The count is fixed before the loop so that the added links are not reversed again. Call this
  // once, on one-way links, as a second call would double them all.
  const size_t count = connections.size();
  for (size_t i = 0; i < count; ++i) connections.push_back({connections[i].y, connections[i].x});
  CalculateIndexRanges();
}

void ProtoCampaign::RemoveUnusedNodes() {
  // Going from the back leaves the indexes still to be visited unchanged. Links to higher nodes
  // move down by one: when node 4 goes, a link from 6 to 2 becomes one from 5 to 2.
  for (int index = static_cast<int>(nodes.size()) - 1; index >= 0; --index) {
    if (nodes[index].state == Node::State::Chosen) continue;
    for (int k = static_cast<int>(connections.size()) - 1; k >= 0; --k) {
      Vec2Int& link = connections[k];
      if (link.x == index || link.y == index) {
        connections.erase(connections.begin() + k);
        continue;
      }
      if (link.x > index) link.x -= 1;
      if (link.y > index) link.y -= 1;
    }
    nodes.erase(nodes.begin() + index);
  }
  // A node that lost all its links keeps no range into the old list.
  for (Node& node : nodes) node.connectionIndex0 = node.connectionIndex1 = 0;
  CalculateIndexRanges();
}

// Nodes and their indexes stay in place; only links with an end that is not chosen go.
void ProtoCampaign::RemoveUnusedConnections() {
  for (int k = static_cast<int>(connections.size()) - 1; k >= 0; --k) {
    const Vec2Int link = connections[k];
    if (nodes.at(link.x).state != Node::State::Chosen ||
        nodes.at(link.y).state != Node::State::Chosen) {
      connections.erase(connections.begin() + k);
    }
  }
  CalculateIndexRanges();
}

void ProtoCampaign::PropagateSteps() {
  if (nodes.empty()) return;
  for (Node& node : nodes) node.stepsFromStart = node.stepsFromEnd = Node::kUnreached;
  nodes.front().stepsFromStart = 0;
  nodes.back().stepsFromEnd = 0;
  PooledList queue(nodes.size());
  // The member pointer lets one search fill either step field. A step is written only if it is
  // below the stored one, so 254 is the highest value written, the cast cannot overflow, and nodes
  // out of reach keep 255.
  const auto propagate = [&](int from, uint8_t Node::* steps) {
    queue.list.clear();
    queue.list.push_back(from);
    // Walks by index because push_back may reallocate the list during the loop.
    for (size_t q = 0; q < queue.list.size(); ++q) {
      const Node& node = nodes.at(queue.list[q]);
      const int d = node.*steps;
      for (int k = node.connectionIndex0; k < node.connectionIndex1; ++k) {
        const int m = connections.at(k).y;
        Node& neighbour = nodes.at(m);
        if (d + 1 < neighbour.*steps && neighbour.state == Node::State::Chosen) {
          neighbour.*steps = static_cast<uint8_t>(d + 1);
          queue.list.push_back(m);
        }
      }
    }
  };
  propagate(0, &Node::stepsFromStart);
  propagate(static_cast<int>(nodes.size()) - 1, &Node::stepsFromEnd);
}

// Distances from earlier calls are kept and only lowered, so after several calls each entry is the
// distance to the nearest reward. On a chain with a reward at node 0, adding one at node 6 lowers
// node 4 from 4 to 2, while node 3 stays at 3 and the search ends there. The list needs an entry
// for every node.
void ProtoCampaign::PropagateRewardSteps(int index, std::vector<int>& distances) const {
  PooledList queue(nodes.size());
  distances.at(index) = 0;
  queue.list.push_back(index);
  for (size_t q = 0; q < queue.list.size(); ++q) {
    const Node& node = nodes.at(queue.list[q]);
    const int d = distances.at(queue.list[q]);
    for (int k = node.connectionIndex0; k < node.connectionIndex1; ++k) {
      const int m = connections.at(k).y;
      if (distances.at(m) > d + 1) {
        distances.at(m) = d + 1;
        queue.list.push_back(m);
      }
    }
  }
}

}  // namespace skerwind
