/*
 * Lays out a campaign map as one coroutine that awaits its phases in a fixed order, all of them
 * working on a shared `Run` and the `ProtoCampaign` it holds. Candidates are placed column by
 * column, so the list roughly follows x, and both linking and choosing rely on that. Choosing
 * drops the idle nodes and sorting renumbers the rest, so an index kept from an earlier phase is
 * void afterwards. Chokepoints, rewards, difficulties and frontier depths are then worked out on
 * the sorted list, and only a real campaign goes on to level records. The phases hold references
 * to the graph's lists across their pauses, so the graph must not be replaced during a run.
 */
#include "game/campaigngen/graph/graph_generator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "game/campaigngen/difficulty/campaign_difficulty_settings.h"
#include "game/campaigngen/graph/graph_generator_run.h"
#include "game/foundation/debug/extra_gizmos.h"
#include "game/foundation/math/extra_geometry.h"
#include "game/heroes/upgrades/hero_upgrade_type.h"

namespace skerwind {

DECLARE(GraphGenerator) {
  FIELDS(mapHeight, itemCount, eldoradoCount, itemType, consumableType, islandSizeField, gizmoType);
}

namespace {

/// Clamp without the checks of `std::clamp`, which a narrow strip would break.
float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// Keeps a point inside a strip whose ends taper: each unit of |y| takes 0.6 off the x limit. With
// a half length of 100 and y clamped to 20, x may run from -88 to 88. y has to be clamped first,
// because the x limit is derived from it.
Vec2 ClampStrip(Vec2 p, float innerRadius, float halfHeight, float halfLength) {
  p.y = Clamp(p.y, innerRadius - halfHeight, halfHeight - innerRadius);
  const float a = std::abs(p.y * 0.6f);
  p.x = Clamp(p.x, a - halfLength, halfLength - a);
  return p;
}

// Walks the node's half-open range in `connections`, where `y` is the far end of each link. The
// ranges must match the current list, so this is for use after `OrderConnections`.
bool HasChosenNeighbour(const ProtoCampaign& graph, int index) {
  const Node& node = graph.nodes.at(index);
  for (int k = node.connectionIndex0; k < node.connectionIndex1; ++k) {
    if (graph.nodes.at(graph.connections.at(k).y).state == Node::State::Chosen) return true;
  }
  return false;
}

}  // namespace

Routine<> GraphGenerator::OnCampaigCreation(Ref<Campaign> campaign,
                                            std::shared_ptr<ProtoCampaign> protoCampaign) {
  co_await GenerateGraph(protoCampaign, campaign);
}

// A campaign's own settings win over `testSettings`. The run sits behind a shared pointer that
// each awaited phase receives, so it outlives their pauses.
Routine<> GraphGenerator::GenerateGraph(std::shared_ptr<ProtoCampaign> graph,
                                        Ref<Campaign> campaign,
                                        Ref<CampaignDifficultySettings> testSettings) {
  auto run = std::make_shared<Run>();
  run->graph = graph;
  run->settings = campaign ? campaign->GetDifficultySettings() : testSettings;
  if (!run->settings) Fail("No difficulty settings for a new campaign");
  run->levelCount = run->settings->levelCount;
  // The walks need room, and the coin base divides by what the Eldorados leave.
  if (run->levelCount < 13 || run->levelCount <= 7 * eldoradoCount) {
    Fail("A campaign of {} levels with {} Eldorados cannot be laid out ({})", run->levelCount,
         eldoradoCount, run->settings->Name());
  }
  // Room for more candidates than levels. The strip's length below is made for about 1.5 times
  // `levelCount` average islands.
  graph->nodes.reserve(2 * run->levelCount);
  run->mapHalfHeight = mapHeight * 0.5f;
  const float averageWidth = islandSizeField.GetAverageWidth();
  const float averageOuterRadius = averageWidth * 0.8f + 3;
  const float averageArea = averageOuterRadius * averageOuterRadius * 3.5f;
  // Length is the wanted area over the height. An average width of 8 gives an outer radius of 9.4
  // and an area of about 309; 40 levels at a `mapHeight` of 70 then need 309 * 40 * 1.5 / 76, a
  // length of about 244.
  run->mapLength = averageArea * run->levelCount * 1.5f / (mapHeight + 6);
  run->mapHalfLength = run->mapLength * 0.5f;
  // Written as a negation so that NaN fails too. An infinite length would keep `PlaceCandidates`
  // adding islands without end, and a zero or NaN one would leave it with no first island to pin.
  if (!(run->mapLength > 0) || !std::isfinite(run->mapLength)) {
    Fail("The island size table of the campaign gives no map");
  }

  co_await PlaceCandidates(run);
  if (run->Count() < 2) Fail("The campaign's strip holds fewer than two islands");
  co_await RelaxOverlaps(run);
  co_await LinkCandidates(run);
  co_await RelaxSprings(run);
  co_await AddStartAndEnd(run);
  co_await ChooseLevels(run);
  co_await SortLevels(run);
  // Looked up only now, because removing the unused nodes and sorting both move the offshoot to
  // another index.
  run->offshootIndex = 0;
  if (run->hasOffshoot) {
    const auto offshoot = std::ranges::find(graph->nodes, Node::Type::Offshoot, &Node::type);
    run->offshootIndex = static_cast<int>(offshoot - graph->nodes.begin());
  }
  co_await ClassifyChokepoints(*run->graph, run->Count(), run->shortestPath);
  run->itemDefs = ItemDefinitions(campaign);
  co_await PlaceRewards(run);
  // Needs the rewards and the chokepoint levels, which both feed the raw difficulty.
  RankDifficulties(*run);
  co_await SetFrontierDepths(run);
  if (!campaign) co_return;
  co_await MakeLevelRecords(run, campaign);
  SetCoinTargets(*run, campaign);
}

// Never finishes by itself; the caller stops it. Each graph joins `graphs` before it is generated,
// so the gizmos can show it while it grows, and the oldest one drops out when a 33rd arrives.
Routine<> GraphGenerator::TestEnumerator(Ref<CampaignDifficultySettings> settings) {
  constexpr size_t kKept = 32;
  graphs.clear();
  for (;;) {
    auto graph = std::make_shared<ProtoCampaign>();
    graphs.push_back(graph);
    if (graphs.size() > kKept) graphs.erase(graphs.begin());
    co_await GenerateGraph(graph, {}, settings);
  }
}

void GraphGenerator::OnDrawGizmos() {
  constexpr int kSegments = 16;
  for (const std::shared_ptr<ProtoCampaign>& graph : graphs) {
    // Starts at 1 so that a graph whose steps are still all 0 does not divide by zero.
    int maxSteps = 1;
    for (const Node& node : graph->nodes) maxSteps = std::max(maxSteps, node.TotalSteps());
    for (const Node& node : graph->nodes) {
      float shade = 0;
      switch (gizmoType) {
        case Node::ColorType::Type:
          shade = static_cast<float>(node.type) / 4;
          break;
        case Node::ColorType::StepsFromStart:
          shade = node.stepsFromStart / float(maxSteps);
          break;
        case Node::ColorType::StepsFromEnd:
          shade = node.stepsFromEnd / float(maxSteps);
          break;
        case Node::ColorType::TotalSteps:
          shade = node.TotalSteps() / float(maxSteps);
          break;
        case Node::ColorType::Chokepointness:
          shade = node.chokepointLevel / 4.0f;
          break;
        case Node::ColorType::Reward:
          shade = static_cast<float>(node.reward) / 4;
          break;
        case Node::ColorType::Difficulty:
          shade = node.difficulty;
          break;
        case Node::ColorType::FrontierDepth:
          shade = node.frontierDepth / 40.0f;
          break;
      }
      // A shade of 0 draws green and 1 draws red.
      Gizmos::color = Color(shade, 1 - shade, 0.3f);
      const Vec3 centre(node.pos, 0);
      ExtraGizmos::DrawCircleZ(centre, node.InnerRadius(), kSegments);
      ExtraGizmos::DrawCircleZ(centre, node.OuterRadius(), kSegments);
    }
    Gizmos::color = kWhite;
    for (const Vec2Int& link : graph->connections) {
      Gizmos::DrawLine(Vec3(graph->nodes.at(link.x).pos, 0), Vec3(graph->nodes.at(link.y).pos, 0));
    }
  }
}

// Fills the strip in columns that run alternately up and down, so that islands close in the list
// are also close on the map. `fraction` is the column's share of the way along the strip and lets
// the size table vary with progress; it changes only when a column starts.
Routine<> GraphGenerator::PlaceCandidates(std::shared_ptr<Run> run) {
  float x = 0, y = 0, avWidth = 0, totalDenom = 0, fraction = 0, sign = 1;
  while (x < run->mapLength) {
    Node node;
    node.state = Node::State::Idle;
    const Vec2Int size = islandSizeField.GetRandomDimensions(fraction);
    node.width = static_cast<uint8_t>(size.x);
    node.height = static_cast<uint8_t>(size.y);
    const float outer = node.OuterRadius();
    y += outer;
    // The overshoot carries over into the next column: at height 70, y = 66 plus an outer radius
    // of 9 gives 75, so the new column starts from 5. x moves on by 0.95 of the mean diameter,
    // weighted by radius: outer radii of 8 and 10 give 1.9 * 164 / 18, about 17.3.
    if (y > mapHeight) {
      // A new column, which runs the other way.
      x += avWidth / totalDenom;
      avWidth = totalDenom = 0;
      y -= mapHeight;
      sign = -sign;
      fraction = x / run->mapLength;
    }
    y += outer;
    node.pos = Vec2(x - run->mapHalfLength, (y - run->mapHalfHeight) * sign);
    // The jitter comes before the clamp, since it can carry an island over the border.
    node.pos += Random::InsideUnitCircle() * node.InnerRadius() * 0.5f;
    node.pos = ClampStrip(node.pos, node.InnerRadius(), run->mapHalfHeight, run->mapHalfLength);
    avWidth += 2 * outer * outer * 0.95f;
    totalDenom += outer;
    run->Nodes().push_back(node);
    co_yield {};
  }
  co_yield {};
  // Pins the first and last candidates to the tips of the strip. Both relaxations skip these two
  // indices, so they stay there for `AddStartAndEnd` to attach to.
  run->Nodes().front().pos = Vec2(-run->mapHalfLength, 0);
  run->Nodes().back().pos = Vec2(run->mapHalfLength, 0);
}

// Pushes overlapping islands apart, each by a fifth of the overlap per pass. Outer radii of 9 and
// 8 at distance 12 overlap by 5, so each moves 1 and the distance becomes 14. Pushes gather in
// `move` and are applied after all pairs are measured, so the order of the pairs does not skew a
// pass.
Routine<> GraphGenerator::RelaxOverlaps(std::shared_ptr<Run> run) {
  std::vector<Node>& nodes = run->Nodes();
  const int count = run->Count();
  for (int pass = 0; pass < 100; ++pass) {
    for (int a = 0; a < count - 1; ++a) {
      for (int b = a + 1; b < count; ++b) {
        const Vec2 diff = nodes[a].pos - nodes[b].pos;
        const float distance = Length(diff);
        const float overlap = nodes[a].OuterRadius() + nodes[b].OuterRadius() - distance;
        // Two at one spot have no direction to part in; jitter makes that rare.
        if (overlap <= 0 || distance == 0) continue;
        const Vec2 push = diff / distance * overlap * 0.2f;
        nodes[a].move += push;
        nodes[b].move -= push;
      }
    }
    co_yield {};
    float maxMove = 0;
    for (int i = 1; i < count - 1; ++i) {
      Node& node = nodes[i];
      Vec2 p = node.pos + node.move;
      p.y = Clamp(p.y, node.InnerRadius() - 0.95f * run->mapHalfHeight,
                  0.95f * run->mapHalfHeight - node.InnerRadius());
      const float a = std::abs(p.y * 0.6f);
      p.x = Clamp(p.x, a - run->mapHalfLength, run->mapHalfLength - a);
      // Measured after the clamp, so an island held against the border counts as settled. The
      // value is a squared distance: the limit of 0.001 is a move of about 0.03.
      maxMove = std::max(maxMove, SqrLength(node.pos - p));
      node.pos = p;
      node.move = Vec2(0);
    }
    if (maxMove < 0.001f) break;
    co_yield {};
  }
}

// Links two islands when they are near enough, no third island stands in the way and no shorter
// link crosses. Near enough means centres within twice the sum of the outer radii: 9 and 8 allow
// up to 34.
Routine<> GraphGenerator::LinkCandidates(std::shared_ptr<Run> run) {
  std::vector<Node>& nodes = run->Nodes();
  std::vector<Vec2Int>& connections = run->graph->connections;
  const int count = run->Count();
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      const Vec2 pi = nodes[i].pos;
      const Vec2 pj = nodes[j].pos;
      const float lim = 2 * (nodes[i].OuterRadius() + nodes[j].OuterRadius());
      const float squared = SqrLength(pi - pj);
      if (squared > lim * lim) continue;
      // Long links need a wider free corridor: at distance 30 this is 12, which overrules the
      // outer radius of 9 of an island beside the line.
      const float w = std::sqrt(squared) * 0.4f;
      bool blocked = false;
      // Looks only at islands within about 20 places of `i`, which keeps the cost down and depends
      // on the list following the columns.
      for (int r = std::max(i - 20, 0); r < std::min(i + 20, count) && !blocked; ++r) {
        if (r == i || r == j) continue;
        const float reach = std::max(nodes[r].OuterRadius(), w);
        blocked = ExtraMath::DistanceTolineSegment(pi, pj, nodes[r].pos) < reach;
      }
      if (blocked) continue;
      bool loses = false;
      for (int c = std::max(static_cast<int>(connections.size()) - 20, 0);
           c < std::ssize(connections); ++c) {
        const Vec2Int link = connections[c];
        // Links that share an island meet there, which is no crossing.
        if (link.x == i || link.x == j || link.y == i || link.y == j) continue;
        const Vec2 a = nodes[link.x].pos;
        const Vec2 b = nodes[link.y].pos;
        if (!ExtraMath::LineIntersection(pi, pj, a, b)) continue;
        // The shorter of two crossing links stays; on a tie, the older.
        if (squared >= SqrLength(a - b)) {
          loses = true;
        } else {
          connections.erase(connections.begin() + c);
        }
        // Leaves at the first crossing, so `c` is not used again after the erase has shifted the
        // list.
        break;
      }
      if (!loses) connections.push_back({i, j});
    }
    co_yield {};
  }
}

// Treats each link as a spring whose rest length is the sum of the two outer radii. It pushes at
// 0.3 when too short and pulls at 0.05 when too long: with radii 9 and 8, a distance of 27 draws
// each island in by 0.5, while 12 drives each out by 1.5.
Routine<> GraphGenerator::RelaxSprings(std::shared_ptr<Run> run) {
  std::vector<Node>& nodes = run->Nodes();
  const int count = run->Count();
  for (int pass = 0; pass < 20; ++pass) {
    for (const Vec2Int& link : run->graph->connections) {
      Node& a = nodes[link.x];
      Node& b = nodes[link.y];
      const Vec2 diff = a.pos - b.pos;
      const float distance = Length(diff);
      if (distance == 0) continue;
      const float v = a.OuterRadius() + b.OuterRadius() - distance;
      const float f = v > 0 ? 0.3f : 0.05f;
      const Vec2 push = diff / distance * v * f;
      a.move += push;
      b.move -= push;
    }
    co_yield {};
    for (int i = 1; i < count - 1; ++i) {
      Node& node = nodes[i];
      Vec2 p = node.pos + node.move;
      p.y = Clamp(p.y, node.InnerRadius() - run->mapHalfHeight,
                  run->mapHalfHeight - node.InnerRadius());
      node.pos = p;
      node.move = Vec2(0);
    }
    co_yield {};
  }
}

// Adds the two fixed islands beyond the pinned tips and chooses them at once, so `chosenCount`
// starts at 2. `first` and `last` are read before the insertions, which may move the nodes in
// memory.
Routine<> GraphGenerator::AddStartAndEnd(std::shared_ptr<Run> run) {
  ProtoCampaign& graph = *run->graph;
  Node start;
  start.width = 6;
  start.height = 2;
  start.state = Node::State::Chosen;
  const Node& first = graph.nodes.front();
  start.pos = Vec2(first.pos.x - start.OuterRadius() - 1.4f * first.OuterRadius() - 8, 0);
  graph.nodes.insert(graph.nodes.begin(), start);
  // The new front node pushes every index up by one, so the links follow before the start gets its
  // own.
  for (Vec2Int& link : graph.connections) link += Vec2Int(1);
  graph.connections.push_back({0, 1});
  graph.chosenCount += 1;
  co_yield {};

  Node end;
  end.width = 11;
  end.height = 3;
  end.state = Node::State::Chosen;
  const Node& last = graph.nodes.back();
  end.pos = Vec2(last.pos.x + 1.4f * end.OuterRadius() + last.OuterRadius() + 20, 0);
  graph.nodes.push_back(end);
  co_yield {};
  const int count = run->Count();
  graph.connections.push_back({count - 2, count - 1});
  graph.chosenCount += 1;
  co_yield {};
  graph.OrderConnections();
  co_yield {};
}

// Chooses levels in stages that grow less strict. Only the first walk must succeed, since it joins
// the start to the end; later stages have bounded attempts and may fall short. Walks work with a
// limit of `levelCount` - 8, which leaves places for single levels.
Routine<> GraphGenerator::ChooseLevels(std::shared_ptr<Run> run) {
  ProtoCampaign& graph = *run->graph;
  const int count = run->Count();
  const int levelCount = run->levelCount;
  const int maxWalkCount = levelCount - 8;
  run->hasOffshoot = false;

  // From the start to the end: the only chosen nodes so far.
  for (int attempt = 0; !graph.RandomWalk(0, maxWalkCount); ++attempt) {
    if (attempt >= kMaxMainWalkAttempts) {
      Fail("No walk of at most {} islands links the start to the end ({})", maxWalkCount - 3,
           run->settings->Name());
    }
    co_yield {};
  }
  for (int attempt = 0; attempt < count && !graph.RandomWalk(count - 1, maxWalkCount); ++attempt) {
    co_yield {};
  }
  for (int attempt = 0; attempt < count && !graph.RandomWalk(0, maxWalkCount); ++attempt) {
    co_yield {};
  }
  // Tries outwards from the middle, up to a quarter of the list each way. With 80 nodes that is
  // 40, 41, 39 and so on to 59 and 21.
  const int middle = count / 2;
  for (int i = 0; i < count / 4 && !run->hasOffshoot; ++i) {
    if (graph.CreateOffshoot(middle + i) || graph.CreateOffshoot(middle - i)) {
      run->hasOffshoot = true;
    } else {
      co_yield {};
    }
  }
  // Stops 12 short of `levelCount`: with 40 levels, once 28 are chosen.
  for (int attempts = 0; attempts < count && graph.chosenCount < maxWalkCount - 4; ++attempts) {
    const int index = Random::Range(0, count - 1);
    graph.RandomWalk(index, maxWalkCount);
    co_yield {};
  }

  // Single levels that touch two others, on the side of the map with less island area.
  int centerIndex = count;
  // The start lies left of 0 and the end right of it, so the result is between 1 and `count` - 1
  // and neither remainder below divides by zero.
  for (int i = 0; i < count; ++i) {
    if (graph.nodes[i].pos.x > 0) {
      centerIndex = i;
      break;
    }
  }
  int cursor = Random::Range(0, count);
  for (int attempts = 0; graph.chosenCount < levelCount && attempts < levelCount;) {
    co_yield {};
    attempts += 1;
    // With `centerIndex` 30, 80 nodes and a cursor of 95, the left side gives index 5 and the
    // right side 30 + 95 % 50 = 75.
    const int index = graph.XWeight() > graph.nodes.at(centerIndex).pos.x
                          ? cursor % centerIndex
                          : centerIndex + cursor % (count - centerIndex);
    const Node& node = graph.nodes.at(index);
    // An island with five or more links and no idle neighbour stays out, which keeps some gaps on
    // the map.
    const bool hole = node.ConnectionCount() >= 5 && node.IdleNeighbours() == 0;
    if (node.state == Node::State::Idle && node.chosenNeigbours >= 2 && !hole &&
        graph.ChoseNode(index)) {
      // A hit jumps a fifth of the list ahead, to spread the levels, and resets the count, so the
      // loop gives up only after `levelCount` misses in a row.
      cursor += count / 5;
      attempts = 0;
    }
    cursor += 1;
  }

  FillFromTheMiddle(graph, levelCount);
  graph.RemoveUnusedNodes();
  co_yield {};
  graph.PropagateSteps();
  co_yield {};
}

void GraphGenerator::FillFromTheMiddle(ProtoCampaign& graph, int levelCount) {
  const int count = static_cast<int>(graph.nodes.size());
  // Only where they touch a level: an island with no link would be out of reach.
  for (bool added = true; added && graph.chosenCount < levelCount;) {
    added = false;
    for (int q = 0; q < count && graph.chosenCount < levelCount; ++q) {
      // Wraps round the list: 10 nodes are tried as 5 to 9, then 0 to 4.
      const int index = (count / 2 + q) % count;
      if (graph.nodes[index].state != Node::State::Idle || !HasChosenNeighbour(graph, index)) {
        continue;
      }
      added |= graph.ChoseNode(index);
    }
  }
}

// An insertion sort cut into single steps, with its state in the caller's variables so that the
// caller can pause between them. Nodes 0 to `furthest` are in order; the next one sinks back by
// swaps until it fits, then `i` jumps to the new `furthest`. Keys 0, 2, 3, 1 become 0, 2, 1, 3,
// then 0, 1, 2, 3.
bool GraphGenerator::SortStep(ProtoCampaign& graph, int& i, int& furthest, int& endIndex) {
  std::vector<Node>& nodes = graph.nodes;
  // The end island stays last whatever its steps: every reader takes the last level as the end.
  const auto compare = [&](int a, int b) {
    if (a == endIndex) return 1;
    if (b == endIndex) return -1;
    return Node::Compare(nodes[a], nodes[b]);
  };
  if (i >= static_cast<int>(nodes.size()) - 1) return false;
  if (compare(i, i + 1) <= 0) {
    furthest += 1;
    i = furthest;
    return true;
  }
  std::swap(nodes[i], nodes[i + 1]);
  // Renames the two indices in the links. The links keep their places in the list, so the
  // connection range that moved along with each node still covers that node's own links.
  for (Vec2Int& link : graph.connections) {
    for (int* end : {&link.x, &link.y}) {
      if (*end == i) {
        *end = i + 1;
      } else if (*end == i + 1) {
        *end = i;
      }
    }
  }
  if (endIndex == i) {
    endIndex = i + 1;
  } else if (endIndex == i + 1) {
    endIndex = i;
  }
  if (i >= 1) {
    i -= 1;
  } else {
    furthest += 1;
    i = furthest;
  }
  return true;
}

Routine<> GraphGenerator::SortLevels(std::shared_ptr<Run> run) {
  run->endIndex = run->Count() - 1;
  int i = 0;
  int furthest = 0;
  while (SortStep(*run->graph, i, furthest, run->endIndex)) co_yield {};
  // The start is now first, so its distance to the end is the length of the shortest way.
  // Chokepoints, difficulties and frontier depths compare `TotalSteps` with it.
  run->shortestPath = run->Nodes().front().stepsFromEnd;
}

Routine<> GraphGenerator::ClassifyChokepoints(ProtoCampaign& graph, int count, int shortestPath) {
  std::vector<Node>& nodes = graph.nodes;
  for (int i = 0; i < count; ++i) {
    Node n = nodes[i];
    const int connectionCount = n.ConnectionCount();
    if (connectionCount == 1 || connectionCount > 5) continue;
    const std::vector<int> neighbours = graph.Neighbours(i);
    const auto hasSteps = [&](uint8_t Node::* steps, uint8_t value) {
      return std::ranges::any_of(neighbours, [&](int m) { return nodes[m].*steps == value; });
    };
    bool alone = true;
    for (int m = 0; m < count && alone; ++m) {
      alone = m == i || nodes[m].stepsFromStart != n.stepsFromStart;
    }
    uint8_t level = 0;
    if (n.TotalSteps() == shortestPath && alone) {
      level = connectionCount == 2 ? 4 : 3;
    } else if (!hasSteps(&Node::stepsFromStart, n.stepsFromStart) &&
               !hasSteps(&Node::stepsFromEnd, n.stepsFromEnd)) {
      level = 2;
    } else {
      // Gaps in the ring of neighbours: a node whose ring breaks twice parts the map.
      int ringChosen = 0;
      int ringLinked = 0;
      const int ring = static_cast<int>(neighbours.size());
      // Reads the neighbours as a closed ring, each against the one before, the first against the
      // last. Four chosen neighbours with two links between them give 2 < 3, so level 1; three
      // links are a single break and give no level.
      for (int k = 0; k < ring; ++k) {
        const int earlier = neighbours[(k + ring - 1) % ring];
        const int later = neighbours[k];
        if (nodes[earlier].state != Node::State::Chosen) continue;
        ringChosen += 1;
        if (nodes[later].state == Node::State::Chosen && graph.IsLinked(earlier, later)) {
          ringLinked += 1;
        }
      }
      if (ringLinked < ringChosen - 1) level = 1;
    }
    if (level > 0) {
      n.chokepointLevel = level;
      // An offshoot keeps its type, because its difficulty modifier is chosen by it.
      if (n.type == Node::Type::Normal) n.type = Node::Type::Chokepoint;
      nodes[i] = n;
    }
    co_yield {};
  }
}

}  // namespace skerwind
