/*
 * Spreads checkpoints, eldorados, heroes and items over the nodes of a campaign graph.
 * PlaceRewards drives it: each kind gets a credit, margins and its own distance list, a few
 * placements are made by rule, and PlaceScored then spends the remaining credit greedily.
 * Placements go through AddReward, which also updates the neighbour counts and distances, so that
 * the next score takes them into account. Links, steps and chokepoint levels are only read here,
 * so they must be settled first.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "game/campaigngen/difficulty/campaign_difficulty_settings.h"
#include "game/campaigngen/graph/graph_generator.h"
#include "game/campaigngen/graph/graph_generator_run.h"
#include "game/foundation/access/resource_list.h"
#include "game/foundation/pools/list_pool.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/profile/records/campaign_save.h"

namespace skerwind {
namespace {

// Chokepoint pairs and the early hero draw on this credit before the scored placing: three pairs
// leave 8 - 3 - 1 = 4 heroes to place by score.
constexpr int kHeroRewards = 8;

/// The score of a free node for one kind of reward: far from its own kind, off the shortest path,
/// away from chokepoints and from other rewards.
float RewardScore(const Node& node, const GraphGenerator::RewardStruct& reward, int k,
                  int shortestPath) {
  // The penalty shrinks with the distance to the nearest reward of the same kind: 2 at one step,
  // 0.5 at four. Distance 0 occurs only on nodes that hold a reward, which PlaceScored skips, so
  // this does not divide by zero.
  const float p = 2.0f / static_cast<float>(reward.steps->at(k));
  float score = -p + 0.1f * static_cast<float>(node.TotalSteps() - shortestPath) -
                0.1f * node.chokepointLevel - node.rewardNeighbours;
  switch (reward.type) {
    case RewardType::Hero:
      score += 0.1f * node.height;
      break;
    case RewardType::Eldorado:
      score += 0.1f * node.width - 0.1f * node.height;
      break;
    case RewardType::Checkpoint:
      // The square outweighs the general chokepoint penalty: level 4 nets 3.2 - 0.4 = 2.8, level 1
      // only 0.1. With the extra 5 * p, distance from other checkpoints weighs six times as much
      // as it does for the other kinds.
      score += 0.2f * node.chokepointLevel * node.chokepointLevel - 5 * p;
      break;
    default:
      break;
  }
  return score;
}

}  // namespace

GraphGenerator::RewardStruct::RewardStruct(RewardType type, int credit, int margin0, int margin1,
                                           int capacity)
    : type(type),
      credit(credit),
      margin0(margin0),
      margin1(margin1),
      steps(std::make_shared<std::vector<int>>(ListPool<int>::GetList(capacity))) {
  // PlaceRewards passes the node count, which is more than the steps of any shortest path, so the
  // first reward's real distances replace it.
  steps->assign(capacity, capacity);
}

// Replaces whatever reward the node held. Credit is not checked here and may drop below zero,
// which PlaceScored takes as nothing left to place.
void GraphGenerator::AddReward(ProtoCampaign& graph, int index, RewardStruct& reward) {
  Node& node = graph.nodes.at(index);
  node.reward = reward.type;
  for (int k = node.connectionIndex0; k < node.connectionIndex1; ++k) {
    graph.nodes.at(graph.connections.at(k).y).rewardNeighbours += 1;
  }
  reward.credit -= 1;
  graph.PropagateRewardSteps(index, *reward.steps);
}

// Searches outwards from startIdx and returns the nearest match, the higher index on a tie: from 5
// it looks at 5, 6, 4, 7, 3. A start outside the list is allowed, and -1 means that no node has
// the reward.
int GraphGenerator::FindRewardIndex(const std::vector<Node>& nodes, int startIdx, RewardType type) {
  const int count = static_cast<int>(nodes.size());
  for (int s = startIdx, e = startIdx + 1; s >= 0 || e < count; --s, ++e) {
    if (s >= 0 && s < count && nodes[s].reward == type) return s;
    if (e >= 0 && e < count && nodes[e].reward == type) return e;
  }
  return -1;
}

std::vector<Ref<HeroUpgradeDefinition>> GraphGenerator::ItemDefinitions(
    Ref<Campaign> campaign) const {
  std::vector<Ref<HeroUpgradeDefinition>> items;
  for (const Ref<HeroUpgradeDefinition>& definition :
       ResourceList<HeroUpgradeDefinition>::GetList()) {
    const Ref<HeroUpgradeType> type = definition->upgradeType;
    if (type && (type == itemType || type == consumableType)) items.push_back(definition);
  }
  if (!campaign || !campaign->CampaignSave()) return items;
  // What the starting heroes carry is not given again.
  for (const auto& hero : campaign->CampaignSave()->heroes) {
    // Each carried upgrade removes at most one entry, and one that is not in the list is ignored.
    for (const auto& upgrade : hero->Upgrades()) {
      const auto held = std::ranges::find(items, SerializableHeroUpgrade::DefinitionOf(upgrade));
      if (held != items.end()) items.erase(held);
    }
  }
  return items;
}

Routine<> GraphGenerator::PairChokepoints(ProtoCampaign& graph, int count, RewardStruct& items,
                                          RewardStruct& heroes) {
  std::vector<Node>& nodes = graph.nodes;
  // Two chokepoints about as deep as each other, not neighbours: one an item, the other a hero.
  for (int i = count - 3; i >= 4; --i) {
    const Node& n = nodes[i];
    if (n.chokepointLevel < 2 || n.type == Node::Type::Buffer) continue;
    for (int j = i - 1; j >= 3; --j) {
      const Node& m = nodes[j];
      if (m.chokepointLevel < 2 || m.type == Node::Type::Buffer ||
          std::abs(m.stepsFromStart - n.stepsFromStart) > 1 || graph.IsLinked(i, j)) {
        continue;
      }
      AddReward(graph, i, items);
      AddReward(graph, j, heroes);
      // Keeps pairs apart: after a pair at 30 and 28, i becomes 18 and the loop goes on from 17.
      i = j - 10;
      break;
    }
    co_yield {};
  }
}

Routine<> GraphGenerator::PlaceScored(ProtoCampaign& graph, int count, int shortestPath,
                                      RewardStruct& reward) {
  std::vector<Node>& nodes = graph.nodes;
  // The credit is read once, because AddReward lowers it during the loop. All nodes are scored
  // again in each round, since the last placement changed distances and neighbour counts.
  for (int repeat = reward.credit; repeat > 0; --repeat) {
    int best = -1;
    float bestScore = -FLT_MAX;
    // The last node is left out on top of the margin: with 40 nodes and margins of 2, k runs from
    // 2 to 36. Equal scores keep the lower index.
    for (int k = reward.margin0; k < count - 1 - reward.margin1; ++k) {
      const Node& node = nodes[k];
      if (node.type == Node::Type::Buffer || node.reward != RewardType::None) continue;
      const float score = RewardScore(node, reward, k, shortestPath);
      if (score > bestScore) {
        best = k;
        bestScore = score;
      }
    }
    // No free node is left for this kind; what is left of its credit is dropped.
    if (best < 0) break;
    AddReward(graph, best, reward);
    co_yield {};
  }
}

Routine<> GraphGenerator::PlaceRewards(std::shared_ptr<Run> run) {
  ProtoCampaign& graph = *run->graph;
  std::vector<Node>& nodes = graph.nodes;
  const int count = run->Count();
  const CampaignDifficultySettings& settings = *run->settings;
  // The range of progress becomes margins in nodes: 0.25 to 0.75 of 40 nodes gives 10 at either
  // end.
  RewardStruct checkpoints(RewardType::Checkpoint, settings.checkpointCount,
                           static_cast<int>(std::floor(settings.checkpointRange.x * count)),
                           static_cast<int>(std::ceil((1 - settings.checkpointRange.y) * count)),
                           count);
  RewardStruct items(RewardType::Item, static_cast<int>(run->itemDefs.size()), 2, 2, count);
  RewardStruct heroes(RewardType::Hero, kHeroRewards, 4, 6, count);
  RewardStruct eldorados(RewardType::Eldorado, eldoradoCount, run->shortestPath / 6, 3, count);

  if (run->hasOffshoot) AddReward(graph, run->offshootIndex, items);

  co_await PairChokepoints(graph, count, items, heroes);

  // An early hero, whatever the fourth level held.
  AddReward(graph, 3, heroes);

  // The order is a priority, as each kind can only take nodes that the earlier ones left free.
  for (RewardStruct* reward : {&checkpoints, &eldorados, &heroes, &items}) {
    co_await PlaceScored(graph, count, run->shortestPath, *reward);
  }

  // Flattened only after all placing, because height counts in the hero and eldorado scores.
  for (int k = eldorados.margin0; k < count - eldorados.margin1; ++k) {
    if (nodes[k].reward == RewardType::Eldorado) nodes[k].height = 1;
  }
  for (RewardStruct* reward : {&checkpoints, &items, &heroes, &eldorados}) {
    ReturnToListPool(*reward->steps);
  }
}

}  // namespace skerwind
