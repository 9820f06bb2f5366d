/*
 * Turns the sorted graph into what a campaign saves: difficulties, frontier depths, one level
 * record per node and the coins for each. `RankDifficulties` comes first because the coin targets
 * use its result, and the depths must be final before `MakeLevelRecords` copies them. Record i
 * always comes from node i, so links and coin targets can use the node's index directly.
 * `OnCampaignGeneration` stands apart: it works from the saved records alone and needs no graph.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "game/campaign/level_state.h"
#include "game/campaigngen/difficulty/campaign_difficulty_settings.h"
#include "game/campaigngen/graph/graph_generator.h"
#include "game/campaigngen/graph/graph_generator_run.h"
#include "game/foundation/math/array_extensions.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/meta_inventory.h"
#include "game/profile/records/user_save.h"

namespace skerwind {
namespace {

// Hero levels get ids from here upwards, in list order.
constexpr int kFirstHeroId = 2;
constexpr float kEldoradoCoins = 7;

// An offshoot's modifier comes on top of the one for its reward.
float RewardModifier(const Node& node, const CampaignDifficultySettings& settings) {
  float modifier = 0;
  switch (node.reward) {
    case RewardType::Item:
      modifier = settings.itemDifficultyModifier;
      break;
    case RewardType::Hero:
      modifier = settings.heroDifficultyModifier;
      break;
    case RewardType::Eldorado:
      modifier = settings.eldoradoDifficultyModifier;
      break;
    case RewardType::Checkpoint:
      modifier = settings.checkpointDifficultyModifier;
      break;
    case RewardType::None:
      break;
  }
  if (node.type == Node::Type::Offshoot) modifier += settings.offshootDifficultyModifier;
  return modifier;
}

// Null when no user save is loaded. Callers then treat the player as owning no starting items.
std::shared_ptr<MetaInventory> PlayersInventory() {
  return Profile::userSave ? Profile::userSave->inventory : nullptr;
}

/// The item that this campaign gives for good: one that the player cannot yet start with.
Ref<HeroUpgradeDefinition> ChooseMetaItem(std::vector<Ref<HeroUpgradeDefinition>>& itemDefs) {
  const std::shared_ptr<MetaInventory> inventory = PlayersInventory();
  const auto starting = [&](const Ref<HeroUpgradeDefinition>& item) {
    // Without an inventory no item counts as a starting one, so all of them are candidates.
    return inventory &&
           std::ranges::find(inventory->startingItems, item) != inventory->startingItems.end();
  };
  std::vector<Ref<HeroUpgradeDefinition>> candidates;
  for (const Ref<HeroUpgradeDefinition>& item : itemDefs) {
    if (!starting(item)) candidates.push_back(item);
  }
  if (candidates.empty()) return {};
  const size_t owned = inventory ? inventory->startingItems.size() : 0;
  OrderedMap<Ref<HeroUpgradeDefinition>, float> weights;
  ShuffleWeighted(candidates, weights, [&](const Ref<HeroUpgradeDefinition>& item) {
    if (item->unlockValue == HeroUpgradeDefinition::UnlockValue::Normal) return 1.0f;
    // Items that are not `Normal` weigh nothing until the player has two starting items, and half
    // as much as a normal one after that.
    return owned < 2 ? 0.0f : 0.5f;
  });
  const Ref<HeroUpgradeDefinition> chosen = candidates.front();
  // Taken out of the list so that the shuffler, which is built afterwards, cannot hand the same
  // item to another level.
  itemDefs.erase(std::ranges::find(itemDefs, chosen));
  return chosen;
}

}  // namespace

// Scores every node first and ranks afterwards, since a rank compares finished scores. Width and
// chokepoint level raise the score and each step of detour lowers it by 0.1: width 8 at level 4 on
// a shortest way scores 1.6 + 3.2 = 4.8, while level 0 three steps off scores 1.3, both before the
// reward. The random part, at most about 0.01, only separates near ties.
void GraphGenerator::RankDifficulties(Run& run) {
  std::vector<Node>& nodes = run.Nodes();
  const int count = run.Count();
  for (Node& node : nodes) {
    const float r = Random::Value();
    node.rawDifficulty =
        node.width * 0.2f + ((r * 0.01f + node.chokepointLevel * node.chokepointLevel * 0.2f) +
                             static_cast<float>(node.TotalSteps() - run.shortestPath) * -0.1f);
    node.rawDifficulty += RewardModifier(node, *run.settings);
  }
  // The rank among the neighbours in the graph and in the list; one that is both counts twice.
  for (int i = 0; i < count; ++i) {
    int lower = 0;
    int higher = 0;
    const auto compare = [&](int other) {
      if (nodes[other].rawDifficulty < nodes[i].rawDifficulty) {
        lower += 1;
      } else {
        higher += 1;
      }
    };
    // The result is the share of comparisons won, from 0 to 1. Node 10 linked to 9 and 12 is
    // compared with those two and then with 8, 9, 11 and 12; winning four of the six gives 0.67.
    for (const int neighbour : run.graph->Neighbours(i)) compare(neighbour);
    for (int k = std::max(i - 2, 0); k < std::min(i + 3, count); ++k) {
      if (k != i) compare(k);
    }
    nodes[i].difficulty =
        static_cast<float>(lower) / static_cast<float>(std::max(lower + higher, 1));
  }
}

// Relies on depths that never fall along the list, so a band is one run of equal depths: `s` is
// its first index, `d` its depth and `i` the first node beyond it.
Routine<> GraphGenerator::SplitFrontierBands(std::vector<Node>& nodes, int count, int target,
                                             int& depth) {
  // Long bands early in the campaign are split in the middle, the longest first.
  for (const int t : {4, 3, 2}) {
    if (depth >= target) break;
    int i = 0;
    int d = 0;
    int s = 0;
    while (i < count * 3 / 4 && depth < target) {
      if (nodes[i].frontierDepth == d) {
        i += 1;
        continue;
      }
      if (i - s >= t) {
        // Raises everything from the middle to the end of the list, which keeps later bands in
        // order. A band from 4 up to but not including 9 splits at 6: nodes 4 and 5 keep their
        // depth and the rest go one deeper.
        for (int k = (s + i) / 2; k < count; ++k) nodes[k].frontierDepth += 1;
        depth += 1;
        co_yield {};
      }
      s = i;
      // Read after the split, which has raised this node as well.
      d = nodes[i].frontierDepth;
      i += 1;
    }
  }
}

// Goes one deeper at each new step along a shortest way, and also wherever depth lags behind an
// even climb to `target` - 3. With a target of 23 and 40 levels, node 20 needs at least 20 * 20 /
// 40 = 10. Depth rises by at most one per node, so no value is skipped.
Routine<> GraphGenerator::SetFrontierDepths(std::shared_ptr<Run> run) {
  std::vector<Node>& nodes = run->Nodes();
  const int count = run->Count();
  const int target = run->settings->frontierTarget;
  int depth = 0;
  int last = 0;
  for (int i = 0; i < count; ++i) {
    Node& node = nodes[i];
    if ((last != node.stepsFromStart && node.TotalSteps() == run->shortestPath) ||
        depth < i * (target - 3) / count) {
      depth += 1;
      last = node.stepsFromStart;
    }
    node.frontierDepth = static_cast<uint8_t>(depth);
    co_yield {};
  }
  co_await SplitFrontierBands(nodes, count, target, depth);
  // Comes after the splits, so that the offshoot opens together with the level it hangs on,
  // whatever its own place in the list.
  if (run->hasOffshoot) {
    Node& offshoot = nodes.at(run->offshootIndex);
    if (offshoot.ConnectionCount() > 0) {
      offshoot.frontierDepth =
          nodes.at(run->graph->connections.at(offshoot.connectionIndex0).y).frontierDepth;
    }
  }
  run->depth = depth;
}

Routine<> GraphGenerator::MakeLevelRecords(std::shared_ptr<Run> run, Ref<Campaign> campaign) {
  CampaignSave& save = *campaign->CampaignSave();
  const std::vector<Node>& nodes = run->Nodes();
  const int count = run->Count();
  save.levelStates.clear();
  save.levelStates.reserve(count);
  // Must precede the shuffler, because it removes the chosen item from `itemDefs`.
  const Ref<HeroUpgradeDefinition> metaItem = ChooseMetaItem(run->itemDefs);
  SmartShuffler<Ref<HeroUpgradeDefinition>> itemShuffle(run->itemDefs);
  int heroIndex = kFirstHeroId;
  const int metaItemIndex =
      run->hasOffshoot ? run->offshootIndex : FindRewardIndex(nodes, count / 2, RewardType::Item);
  // With 48 levels these are the hero levels nearest to 8 and 36. Both searches may find the same
  // level, and a result of -1 matches none.
  const int metaTraitIndex0 = FindRewardIndex(nodes, count / 6, RewardType::Hero);
  const int metaTraitIndex1 = FindRewardIndex(nodes, count * 3 / 4, RewardType::Hero);

  for (int i = 0; i < count; ++i) {
    const Node& node = nodes[i];
    auto level = std::make_shared<LevelState>();
    level->seed = Random::Range(INT_MIN, INT_MAX);
    level->width = node.width;
    level->height = node.height;
    level->frontierDepth = node.frontierDepth;
    level->stepsFromStart = node.stepsFromStart;
    level->stepsFromEnd = node.stepsFromEnd;
    level->SetPos(node.pos);
    level->index = static_cast<uint8_t>(i);
    // The sort put the start island first, so it alone begins unlocked.
    level->SetUnlocked(i == 0);
    for (int k = node.connectionIndex0; k < node.connectionIndex1; ++k) {
      level->connections.push_back(run->graph->connections.at(k).y);
    }
    save.levelStates.push_back(level);
    switch (node.reward) {
      case RewardType::Checkpoint:
        level->checkpointState = LevelState::CheckpointState::Available;
        save.hasAnyCheckpoints = true;
        break;
      case RewardType::Hero:
        level->heroId = heroIndex++;
        level->metaReward = i == metaTraitIndex0 || i == metaTraitIndex1;
        break;
      case RewardType::Item:
        if (i == metaItemIndex && metaItem) {
          level->SetItem(metaItem);
          level->metaReward = true;
        } else if (!run->itemDefs.empty()) {
          // With no item left to give, the level gives none.
          level->SetItem(itemShuffle.Get());
        }
        break;
      case RewardType::Eldorado:
      case RewardType::None:
        break;
    }
    co_yield {};
  }
}

// Gives each level a whole number of coins and passes the difference from the total, of either
// sign, to `BalanceCoins`. With a base of 4, a difficulty of 0.5 and an island 8 wide and 2 high,
// c is 0.5 + 4 + 2.4 - 0.4 = 6.5, so 6 coins, or 13 for an Eldorado.
void GraphGenerator::SetCoinTargets(Run& run, Ref<Campaign> campaign) {
  std::vector<Shared<LevelState>>& records = campaign->CampaignSave()->levelStates;
  const std::vector<Node>& nodes = run.Nodes();
  int pool = run.settings->totalGold;
  // Eldorados hold about seven levels' worth more, so the base leaves room for them.
  const float base =
      static_cast<float>(pool) / static_cast<float>(run.settings->levelCount - 7 * eldoradoCount);
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Node& node = nodes[i];
    float c = node.difficulty + (base + (node.width * 0.3f + node.height * -0.2f));
    if (node.reward == RewardType::Eldorado) c += kEldoradoCoins;
    const int coins = static_cast<int>(std::trunc(c));
    records[i]->coinTarget = static_cast<uint8_t>(coins);
    pool -= coins;
  }
  BalanceCoins(records, pool, run.settings->totalGold);
}

void GraphGenerator::BalanceCoins(std::vector<Shared<LevelState>>& records, int pool,
                                  int totalGold) {
  const int n = static_cast<int>(records.size());
  // A surplus of 5 over three records adds 2, 2 and 1.
  for (int k = 0; k < pool; ++k) records[k % n]->coinTarget += 1;
  // A deficit comes one coin at a time from levels with 3 or more. Where none has that many, the
  // total cannot be met, and a whole round without a coin says so.
  for (int k = 0, idle = 0; pool < 0; ++k) {
    LevelState& record = *records[k % n];
    if (record.coinTarget < 3) {
      if (++idle > n) Fail("The levels cannot share out only {} coins", totalGold);
      continue;
    }
    idle = 0;
    record.coinTarget -= 1;
    pool += 1;
  }
}

// Measures the map from the saved levels and withdraws lasting rewards that the player has come to
// own since. The flag is only ever cleared here, so loading again changes nothing more.
Routine<GenInfo> GraphGenerator::OnCampaignGeneration(Ref<Campaign> campaign) {
  const std::shared_ptr<CampaignSave> save = campaign->CampaignSave();
  // Starts as a point at the origin, so the map's rectangle always includes it.
  Bounds bounds(Vec3(0), Vec3(0));
  const std::shared_ptr<MetaInventory> inventory = PlayersInventory();
  for (const Shared<LevelState>& level : save->levelStates) {
    const float r = level->InnerRadius();
    bounds.Encapsulate(Bounds(Vec3(level->posX, level->posY, 0), Vec3(2 * r, 2 * r, 0)));
    if (!level->metaReward) continue;
    const Shared<HeroDefinition> hero = save->TryGetHeroDefinition(level->heroId);
    const Ref<HeroUpgradeDefinition> trait =
        hero ? SerializableHeroUpgrade::DefinitionOf(hero->traitUpgrade) : nullptr;
    // A hero's trait takes precedence over the level's item.
    const Ref<HeroUpgradeDefinition> reward = trait ? trait : level->Item();
    // A reward that the player already starts with is no reward to keep.
    if (!reward || (inventory && inventory->IsStartingItem(reward))) {
      level->metaReward = false;
      // A hero who is already recruited keeps the mark.
      if (hero && !hero->recruited) hero->propertyBank.SetBool("MetaTrait", false);
    }
  }
  campaign->bounds = bounds;
  const Vec3 min = bounds.Min();
  const Vec3 size = bounds.Size();
  campaign->rect = Rect(min.x, min.y, size.x, size.y);
  co_yield GenInfo("GraphGenerator");
}

}  // namespace skerwind
