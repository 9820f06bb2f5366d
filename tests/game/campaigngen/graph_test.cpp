/*
 * Checks campaign graph generation from the bottom up, first the graph's own operations, then
 * single generator steps, then whole runs. The plain tests build tiny graphs by hand, set states,
 * steps or chokepoint levels directly, run one step and compare the nodes with values worked out
 * beforehand. Steps that are routines are run to their end with Finish, or stepped by hand where
 * the test needs to stop early. Step distances must be propagated after the states are set and
 * before anything that classifies, scores or sorts levels. The fixture tests at the end need the
 * engine, because they create assets and components or read logged errors.
 */
#include <gmock/gmock.h>

#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_state.h"
#include "game/campaigngen/difficulty/campaign_curve.h"
#include "game/campaigngen/difficulty/campaign_difficulty_settings.h"
#include "game/campaigngen/graph/graph_generator.h"
#include "game/campaigngen/graph/island_size_field.h"
#include "game/campaigngen/graph/proto_campaign.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/heroes/upgrades/hero_upgrade_type.h"
#include "game/heroes/upgrades/serializable_hero_upgrade.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/meta_inventory.h"
#include "game/profile/records/user_save.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using testing::ElementsAre;

/// Nodes in a row along x, linked a-b as given.
ProtoCampaign Row(int count, std::vector<Vec2Int> links) {
  ProtoCampaign graph;
  for (int i = 0; i < count; ++i) {
    Node node;
    node.width = 6;
    node.state = Node::State::Idle;
    // Neighbours stand 10 apart and alternate between y 0 and 1, so links from node 0 to 1, 2 and
    // 3 leave at different angles. With every y at 0 they would tie in the angular order.
    node.pos = Vec2(static_cast<float>(i) * 10 - 20, static_cast<float>(i % 2));
    graph.nodes.push_back(node);
  }
  graph.connections = std::move(links);
  // Must come after both the nodes and the links are in place: it stores each link from both ends
  // and sorts by angle, which needs the final positions.
  graph.OrderConnections();
  return graph;
}

TEST(ProtoCampaign, ChoosesOnlyIdleNodesAndCountsTheirNeighbours) {
  ProtoCampaign graph = Row(3, {{0, 1}, {1, 2}});
  EXPECT_EQ(graph.XWeight(), 0);
  EXPECT_TRUE(graph.ChoseNode(1));
  // The first call took node 1 out of Idle, so the second is refused and must not raise any count
  // again.
  EXPECT_FALSE(graph.ChoseNode(1));
  graph.nodes[2].state = Node::State::Forbidden;
  EXPECT_FALSE(graph.ChoseNode(2));
  EXPECT_EQ(graph.chosenCount, 1);
  EXPECT_EQ(graph.nodes[0].chosenNeigbours, 1);
  // The count was raised when node 1 was chosen, while node 2 was still idle. Forbidding node 2
  // afterwards does not take it back.
  EXPECT_EQ(graph.nodes[2].chosenNeigbours, 1);
  EXPECT_FLOAT_EQ(graph.XWeight(), graph.nodes[1].pos.x);
}

TEST(ProtoCampaign, KeepsEachLinkBothWaysInAngularOrder) {
  const ProtoCampaign graph = Row(3, {{0, 1}, {1, 2}, {0, 2}});
  EXPECT_EQ(graph.connections.size(), 6u);
  EXPECT_EQ(graph.nodes[1].ConnectionCount(), 2);
  // Seen from node 1 at (-10, 1), node 0 lies at about -96° and node 2 at about 96°. The angle is
  // signed, so 0 comes first; measured from 0° to 360° the order would be reversed.
  EXPECT_THAT(graph.Neighbours(1), ElementsAre(0, 2));  // By the angle from +y towards +x.
  EXPECT_TRUE(graph.IsLinked(2, 0));
}

TEST(ProtoCampaign, PrunesUnchosenNodesAndRenumbersTheLinks) {
  ProtoCampaign graph = Row(6, {{0, 2}, {2, 5}, {0, 1}, {3, 4}});
  // Pruning goes by state alone, as chosenCount stays 0 here. The kept nodes 0, 2 and 5 become 0,
  // 1 and 2, so link 0-2 turns into 0-1 and 2-5 into 1-2, while 0-1 and 3-4 lose an end and
  // vanish.
  for (const int chosen : {0, 2, 5}) graph.nodes[chosen].state = Node::State::Chosen;
  graph.RemoveUnusedNodes();
  ASSERT_EQ(graph.nodes.size(), 3u);
  EXPECT_THAT(graph.Neighbours(0), ElementsAre(1));
  EXPECT_THAT(graph.Neighbours(1), testing::UnorderedElementsAre(0, 2));
  // Steps are counted over the renumbered links, so a link left with an old index would show up
  // here as a wrong distance.
  graph.PropagateSteps();
  EXPECT_EQ(graph.nodes[2].stepsFromStart, 2);
  EXPECT_EQ(graph.nodes[0].stepsFromEnd, 2);
}

TEST(ProtoCampaign, LeavesUnreachedStepsAt255) {
  ProtoCampaign graph = Row(4, {{0, 1}, {2, 3}});
  for (Node& node : graph.nodes) node.state = Node::State::Chosen;
  // Distances spread from the first node and from the last. With the link between 1 and 2 absent,
  // node 2 is cut off from the start and node 1 from the end, and both keep the marker value.
  graph.PropagateSteps();
  EXPECT_EQ(graph.nodes[1].stepsFromStart, 1);
  EXPECT_EQ(graph.nodes[2].stepsFromStart, Node::kUnreached);
  EXPECT_EQ(graph.nodes[1].stepsFromEnd, Node::kUnreached);
}

TEST(ProtoCampaign, WalksKeepOnlyWhatLiesBeforeTheLastChosenNode) {
  // 0 - 1 - 2 - 3 - 4: from the chosen 0 to the chosen 2, then on over idle 3 and 4 to nowhere.
  ProtoCampaign graph = Row(5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
  graph.nodes[0].state = graph.nodes[2].state = Node::State::Chosen;
  // The states were set directly, so chosenCount is still 0 and the walk gets 0 as its second
  // argument, which makes it fail. The same walk succeeds with 10.
  EXPECT_FALSE(graph.RandomWalk(0, graph.chosenCount));
  EXPECT_TRUE(graph.RandomWalk(0, 10));
  EXPECT_EQ(graph.nodes[1].state, Node::State::Chosen);
  EXPECT_EQ(graph.nodes[3].state, Node::State::Idle);
  // Node 4 is idle, and a walk from it fails even though the chosen node 2 lies further along the
  // chain.
  EXPECT_FALSE(graph.RandomWalk(4, 10));
}

TEST(ProtoCampaign, AnOffshootHangsOffOneLevelAndForbidsItsOtherNeighbours) {
  ProtoCampaign graph = Row(4, {{0, 1}, {1, 2}, {1, 3}, {0, 3}});
  graph.nodes[0].state = Node::State::Chosen;
  // Node 1 touches exactly one chosen node, 0, which is what an offshoot needs. Its idle neighbour
  // 2 becomes forbidden so that no second level can attach to it, while 0 stays chosen.
  EXPECT_TRUE(graph.CreateOffshoot(1));
  EXPECT_EQ(graph.nodes[1].type, Node::Type::Offshoot);
  // Making an offshoot does not raise chosenCount; the start was set by hand and was not counted
  // either.
  EXPECT_EQ(graph.chosenCount, 0);
  EXPECT_EQ(graph.nodes[2].state, Node::State::Forbidden);
  EXPECT_EQ(graph.nodes[0].state, Node::State::Chosen);
  EXPECT_EQ(graph.nodes[0].type, Node::Type::Buffer);
  // Two chosen neighbours: no offshoot.
  EXPECT_FALSE(graph.CreateOffshoot(3));
}

TEST(ProtoCampaign, ComparesNodesByStepsThenFarFromTheEndThenX) {
  Node a, b;
  a.stepsFromStart = b.stepsFromStart = 2;
  a.stepsFromEnd = 5;
  b.stepsFromEnd = 4;
  // Both are 2 steps from the start, so the distance to the end decides: 5 is further than 4 and a
  // sorts first. Once both are 5, b's smaller x puts b first.
  EXPECT_LT(Node::Compare(a, b), 0);
  b.stepsFromEnd = 5;
  b.pos.x = -1;
  EXPECT_GT(Node::Compare(a, b), 0);
}

/// The chokepoint levels of a graph whose nodes are all levels, node 0 the start and the last
/// the end.
std::vector<int> Chokepoints(ProtoCampaign graph) {
  for (Node& node : graph.nodes) node.state = Node::State::Chosen;
  // Classification reads these distances, and its last argument, the first node's distance to the
  // end, is only valid after this call.
  graph.PropagateSteps();
  const int count = static_cast<int>(graph.nodes.size());
  GraphGenerator::ClassifyChokepoints(graph, count, graph.nodes.front().stepsFromEnd).Finish();
  std::vector<int> levels;
  for (const Node& node : graph.nodes) {
    levels.push_back(node.chokepointLevel);
    // Type and level must agree on every node: a level above 0 if and only if the type is
    // Chokepoint.
    EXPECT_EQ(node.type == Node::Type::Chokepoint, node.chokepointLevel > 0);
  }
  return levels;
}

// Expected values are listed by node index. In the first graph the two sides of the split, 3 and
// 4, score 2 as well, below the 4, 3 and 3 of the levels that every way passes. The start and the
// end stay at 0.
TEST(GraphGenerator, ChokepointsAreTheLevelsThatTheWayToTheEndCannotGoRound) {
  // 0 - 1 - 2 < 3, 4 > 5 - 6: the way splits after 2 and meets again at 5.
  EXPECT_THAT(Chokepoints(Row(7, {{0, 1}, {1, 2}, {2, 3}, {2, 4}, {3, 5}, {4, 5}, {5, 6}})),
              ElementsAre(0, 4, 3, 2, 2, 3, 0));
  // A hub of six links on the only way is not one, though nothing goes round it; the level
  // after it shares its distance from the start with the dead ends, and no distance with its
  // neighbours.
  EXPECT_THAT(Chokepoints(Row(8, {{0, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {6, 7}})),
              ElementsAre(0, 0, 0, 0, 0, 0, 2, 0));
}

TEST(GraphGenerator, FrontierBandsAreSplitLongestFirstUntilTheDepthIsReached) {
  std::vector<Node> nodes(8);
  const std::vector<int> before{0, 0, 0, 1, 1, 1, 1, 2};
  for (size_t i = 0; i < nodes.size(); ++i) nodes[i].frontierDepth = before[i];
  int depth = 2;
  // Each split adds one to the depth of everything behind it. Two splits move the band of four
  // from 1 to 3 and the last node from 2 to 4, and depth rises with them from 2 to the wanted 4.
  GraphGenerator::SplitFrontierBands(nodes, 8, 4, depth).Finish();
  // The band of three survives the pass for four and is split by the next; the band of four
  // runs past the first three quarters and is never seen to end; then a band of two is split.
  std::vector<int> after;
  for (const Node& node : nodes) after.push_back(node.frontierDepth);
  EXPECT_THAT(after, ElementsAre(0, 1, 2, 3, 3, 3, 3, 4));
  EXPECT_EQ(depth, 4);
}

/// A chain of levels, 0 - 1 - ... - count-1.
ProtoCampaign Chain(int count) {
  std::vector<Vec2Int> links;
  for (int i = 0; i + 1 < count; ++i) links.push_back({i, i + 1});
  ProtoCampaign graph = Row(count, std::move(links));
  for (Node& node : graph.nodes) node.state = Node::State::Chosen;
  // On a chain node i ends up i steps from the start and count-1-i from the end, so every level
  // has a distance of its own.
  graph.PropagateSteps();
  return graph;
}

std::vector<int> Holding(const ProtoCampaign& graph, RewardType type) {
  std::vector<int> holding;
  // Scans by index, so the result is in ascending order whatever order the rewards were placed in.
  for (int i = 0; i < static_cast<int>(graph.nodes.size()); ++i) {
    if (graph.nodes[i].reward == type) holding.push_back(i);
  }
  return holding;
}

TEST(GraphGenerator, ChokepointsAsDeepAsEachOtherAndApartArePairedThenTenAreSkipped) {
  ProtoCampaign graph = Chain(20);
  // 14 and 15 are as deep but linked; 13 pairs with 15; 12 and 5 would pair, but the scan goes
  // on ten places before 13.
  for (const int i : {15, 14, 13, 12, 5}) {
    graph.nodes[i].chokepointLevel = 2;
    // Overwrites the distances Chain computed, which all differ, so that these five levels count
    // as equally deep and can be paired at all.
    graph.nodes[i].stepsFromStart = 10;
  }
  using Reward = GraphGenerator::RewardStruct;
  Reward items(RewardType::Item, 4, 2, 2, 20);
  Reward heroes(RewardType::Hero, 4, 4, 6, 20);
  GraphGenerator::PairChokepoints(graph, 20, items, heroes).Finish();
  EXPECT_THAT(Holding(graph, RewardType::Item), ElementsAre(15));
  EXPECT_THAT(Holding(graph, RewardType::Hero), ElementsAre(13));
  // One pair costs one credit of each kind, so both go from 4 to 3. A second pair, 12 with 5,
  // would leave 2.
  EXPECT_EQ(items.credit, 3);
  EXPECT_EQ(heroes.credit, 3);
}

TEST(GraphGenerator, ScoredRewardsTakeTheLowerIndexOnATieAndStopWhenNoLevelIsFree) {
  // Only three levels are open to a reward. One credit goes to the lowest of them, while five fill
  // all three and leave two unspent instead of looping on.
  const struct {
    int credit;
    std::vector<int> holding;
    int left;
  } cases[] = {{1, {2}, 0}, {5, {2, 3, 4}, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.credit);
    // Placing writes rewards into the nodes, so each case needs a fresh graph.
    ProtoCampaign graph = Chain(8);
    // Levels 2 to 4 lie within the margins.
    GraphGenerator::RewardStruct items(RewardType::Item, c.credit, 2, 2, 8);
    GraphGenerator::PlaceScored(graph, 8, graph.nodes.front().stepsFromEnd, items).Finish();
    EXPECT_EQ(Holding(graph, RewardType::Item), c.holding);
    EXPECT_EQ(items.credit, c.left);
  }
}

TEST(GraphGenerator, TheFinalFillTakesOnlyIslandsThatTouchALevel) {
  // 0 and 4 are chosen; 2 lies in the middle of the list, linked to nothing.
  ProtoCampaign graph = Row(5, {{0, 1}, {1, 3}, {3, 4}});
  graph.nodes[0].state = graph.nodes[4].state = Node::State::Chosen;
  // Set by hand to match the two states above, since assigning a state directly does not count it.
  graph.chosenCount = 2;
  // Called with 5, the fill still ends at four chosen: 1 touches 0 and 3 touches 4, but 2 has no
  // link through which it could join.
  GraphGenerator::FillFromTheMiddle(graph, 5);
  EXPECT_EQ(graph.nodes[2].state, Node::State::Idle);
  EXPECT_EQ(graph.nodes[1].state, Node::State::Chosen);
  EXPECT_EQ(graph.nodes[3].state, Node::State::Chosen);
  EXPECT_EQ(graph.chosenCount, 4);
}

TEST(GraphGenerator, SortingKeepsTheEndIslandLast) {
  // A detour three steps deep behind an end island two steps from the start.
  ProtoCampaign graph = Row(5, {{0, 1}, {1, 4}, {1, 2}, {2, 3}});
  for (Node& node : graph.nodes) node.state = Node::State::Chosen;
  graph.PropagateSteps();
  ASSERT_EQ(graph.nodes[3].stepsFromStart, 3);
  // Ordered by steps from the start alone, the end island with 2 would move ahead of the detour's
  // tip with 3. The sort has to make an exception for it.
  ASSERT_EQ(graph.nodes[4].stepsFromStart, 2);
  int i = 0, furthest = 0, end = 4;
  // Each call does one step of the sort and returns false once nothing is left to do.
  while (GraphGenerator::SortStep(graph, i, furthest, end)) {
  }
  EXPECT_EQ(end, 4);
  EXPECT_EQ(graph.nodes.back().stepsFromEnd, 0);
  EXPECT_EQ(graph.nodes[3].stepsFromStart, 3);
  // The links moved with their nodes.
  EXPECT_TRUE(graph.IsLinked(4, 1));
}

TEST(GraphGenerator, FindsTheNearestRewardAboveFirstOnATie) {
  std::vector<Node> nodes(9);
  EXPECT_EQ(GraphGenerator::FindRewardIndex(nodes, 4, RewardType::Hero), -1);
  nodes[2].reward = nodes[6].reward = RewardType::Hero;
  // 2 and 6 are both two places from 4, and the higher index wins. A reward at 4 itself, as set
  // below, is nearer than either.
  EXPECT_EQ(GraphGenerator::FindRewardIndex(nodes, 4, RewardType::Hero), 6);
  nodes[4].reward = RewardType::Hero;
  EXPECT_EQ(GraphGenerator::FindRewardIndex(nodes, 4, RewardType::Hero), 4);
}

TEST(GraphGenerator, CoinsAboveOrBelowTheTotalAreHandedOutFromTheFirstLevel) {
  // Builds one record for each target, applies the pool and returns the new targets. A positive
  // pool is handed out, a negative one is taken back.
  const auto balanced = [](std::vector<int> targets, int pool) {
    std::vector<Shared<LevelState>> records;
    for (const int target : targets) {
      records.push_back(std::make_shared<LevelState>());
      records.back()->coinTarget = static_cast<uint8_t>(target);
    }
    GraphGenerator::BalanceCoins(records, pool, 100);
    std::vector<int> after;
    for (const Shared<LevelState>& record : records) after.push_back(record->coinTarget);
    return after;
  };
  EXPECT_THAT(balanced({5, 5, 5, 5}, 3), ElementsAre(6, 6, 6, 5));
  // Five coins go round one at a time: 2 and 3, then 3 and 4, and the last one makes the first
  // level 4.
  EXPECT_THAT(balanced({1, 2}, 5), ElementsAre(4, 4));
  // A deficit passes over levels below 3 coins, cycling from the first.
  EXPECT_THAT(balanced({2, 4, 3}, -3), ElementsAre(2, 2, 2));
  // The level with 2 is passed over on every round, so the first gives all four coins and drops
  // from 9 to 5.
  EXPECT_THAT(balanced({9, 2}, -4), ElementsAre(5, 2));
  // No level can give up another coin: an error, not an endless loop.
  EXPECT_THROW(balanced({2, 3}, -2), std::exception);
}

TEST(CampaignCurve, SamplesBetweenItsPinnedEnds) {
  // The pair runs from (3, 5) to (7, 10). At 0.75 that gives 3 + 4 × 0.75 = 6 and 5 + 5 × 0.75 =
  // 8.75, and the interpolator 0.5 picks their middle, 7.375.
  const CampaignCurve waves(3, 5, 7, 10);
  const Vec2 pair = waves.SampleMinMax(3, 1, 0.75f);
  EXPECT_FLOAT_EQ(pair.x, 6);
  EXPECT_FLOAT_EQ(pair.y, 8.75f);
  EXPECT_FLOAT_EQ(waves.Sample(3, 1, 0.75f, 0.5f), 7.375f);
  // A first argument of 0 pins the start pair, even with the progress at 1 and the second argument
  // also 0. Below, a second argument of 0 pins the end pair.
  EXPECT_EQ(waves.SampleMinMax(0, 0, 1), Vec2(3, 5));
  EXPECT_EQ(waves.SampleMinMax(4, 0, 1), Vec2(7, 10));
  // An interpolator of 2 is held at 1 and gives the upper value.
  EXPECT_FLOAT_EQ(waves.Sample(3, 1, 0.75f, 2), 8.75f);

  // Before the start anchor and beyond the interpolator's range: the anchor's pair, its ends.
  CampaignCurve pinned(0, 0, 10, 10);
  pinned.startKeys.push_back({2, 4});
  EXPECT_EQ(pinned.SampleMinMax(2, 2, 0.1f), Vec2(2, 4));
  EXPECT_FLOAT_EQ(pinned.Sample(2, 2, 0.1f, -1), 2);

  CampaignCurve mid(0, 0, 10, 10);
  // Each key holds a minimum, a maximum and the progress it applies at. Halfway between the keys
  // at 0.3 and 0.7, the sample is halfway between 3 and 7.
  mid.midKeys = {{3, 3, 0.3f}, {7, 7, 0.7f}};
  EXPECT_FLOAT_EQ(mid.SampleMinMax(3, 7, 0.3f).x, 3);
  EXPECT_FLOAT_EQ(mid.SampleMinMax(5, 5, 0.5f).x, 5);
}

TEST(IslandSizeField, PicksAmongTheSizesThatCoverTheProgress) {
  IslandSizeField field;
  field.ranges[0] = {0, 0.5f};     // 6 by 1
  field.ranges[1] = {0.5f, 1};     // 7 by 1
  field.ranges[2] = {0.5f, 0.2f};  // never
  // Each range weighs in with its length, and the reversed one with -0.3: (3 + 3.5 - 2.4) / 0.7,
  // about 5.86.
  EXPECT_FLOAT_EQ(field.GetAverageWidth(), (0.5f * 6 + 0.5f * 7 - 0.3f * 8) / 0.7f);
  std::set<int> widths;
  // Both ends of a range are inclusive, so 0.5 belongs to the first two sizes. Forty draws make it
  // practically certain that each turns up.
  for (int i = 0; i < 40; ++i) widths.insert(field.GetRandomDimensions(0.5f).x);
  EXPECT_THAT(widths, ElementsAre(6, 7));
  EXPECT_EQ(field.GetRandomDimensions(1), Vec2Int(7, 1));
}

using IslandSizeFieldTest = test::EngineTest;
using GraphGeneratorTest = test::EngineTest;

TEST_F(GraphGeneratorTest, ALoadTakesBackMetaRewardsThePlayerStartsWithAndMeasuresFromTheOrigin) {
  const auto item = CreateAsset<HeroUpgradeType>("Carried");
  const auto owned = CreateAsset<HeroUpgradeDefinition>("Owned");
  const auto fresh = CreateAsset<HeroUpgradeDefinition>("Fresh");
  // Both definitions share one type, so only a comparison by definition can tell the owned one
  // from the fresh one.
  owned->upgradeType = fresh->upgradeType = item;
  // The user save is shared state: the current one is set aside here and put back once generation
  // has run.
  const Shared<UserSave> profile = Profile::userSave;
  Profile::userSave = std::make_shared<UserSave>();
  Profile::userSave->inventory->Add(owned, 0, true);
  auto save = std::make_shared<CampaignSave>();
  for (int i = 0; i < 4; ++i) {
    save->levelStates.push_back(std::make_shared<LevelState>());
    LevelState& level = *save->levelStates.back();
    level.width = 6;
    level.SetPos(Vec2(10.0f * static_cast<float>(i + 1), 5));
    // Every level starts with the flag set, so each false in the result was cleared by the load.
    level.metaReward = true;
  }
  save->levelStates[0]->SetItem(owned);
  save->levelStates[1]->SetItem(fresh);
  // Level 2 gives nothing; level 3 a hero not yet recruited, whose trait counts over the item.
  auto hero = std::make_shared<HeroDefinition>(2);
  hero->traitUpgrade = SerializableHeroUpgrade::Of(owned);
  hero->propertyBank.SetBool("MetaTrait", true);
  save->heroes.push_back(hero);
  save->levelStates[3]->heroId = 2;
  save->levelStates[3]->SetItem(fresh);
  const Ref<Campaign> campaign = Make<Campaign>();
  campaign->SetCampaignSave(save);
  Make<GraphGenerator>()->OnCampaignGeneration(campaign).Finish();
  Profile::userSave = profile;

  std::vector<bool> meta;
  for (const Shared<LevelState>& level : save->levelStates) meta.push_back(level->metaReward);
  EXPECT_THAT(meta, ElementsAre(false, true, false, false));
  // The fallback returns true, so a false result shows that the trait's flag was stored as false
  // and not merely removed.
  EXPECT_FALSE(hero->propertyBank.PickBool("MetaTrait", [] { return true; }));
  // Every level lies right of the origin and above it, yet the map reaches it.
  EXPECT_FLOAT_EQ(campaign->rect.XMin(), 0);
  EXPECT_FLOAT_EQ(campaign->rect.YMin(), 0);
  // The furthest level stands at x 40 and y 5, and the map reaches 4.8 past it on both axes.
  EXPECT_FLOAT_EQ(campaign->rect.XMax(), 40 + 4.8f);
  EXPECT_FLOAT_EQ(campaign->rect.YMax(), 5 + 4.8f);
}

TEST_F(GraphGeneratorTest, ARaiderTypeListedTwiceStopsTheHealthTable) {
  const auto settings = CreateAsset<CampaignDifficultySettings>("Twice");
  EXPECT_TRUE(settings->vikingHealthMultipliers.empty());
  settings->_vikingHealthMultipliers = {
      {VikingType::Tank, 1.5f}, {VikingType::Sword, 2}, {VikingType::Tank, 3}};
  // The rebuild goes through the list in order and throws at the second Tank. The entries before
  // it stay in the table, and the first Tank keeps its 1.5 instead of being overwritten by 3.
  EXPECT_THROW(settings->RebuildDictionary(), std::exception);
  EXPECT_EQ(settings->vikingHealthMultipliers.size(), 2u);
  EXPECT_FLOAT_EQ(settings->vikingHealthMultipliers.at(VikingType::Tank), 1.5f);
}

TEST_F(IslandSizeFieldTest, AProgressThatNoSizeCoversGivesTheSmallestIsland) {
  IslandSizeField field;
  // A field whose ranges were never set covers no progress of 0.5, so the fallback of 6 by 1 is
  // returned and an error is logged.
  EXPECT_EQ(field.GetRandomDimensions(0.5f), Vec2Int(6, 1));
  EXPECT_THAT(TakeErrors(), ElementsAre("IslandSizes is broken"));
}

TEST_F(IslandSizeFieldTest, ADesignerCanMakeGraphAfterGraph) {
  const Ref<Campaign> campaign = Instantiate(Assets::Template<Campaign>("Campaign"));
  const Ref<GraphGenerator> generator = campaign->GetComponentInChildren<GraphGenerator>();
  Routine<> graphs = generator->TestEnumerator(CreateAsset<CampaignDifficultySettings>());
  // The routine is stepped by hand and dropped after three graphs. The cap on steps turns a
  // routine that yields no graphs into a failed assertion below instead of a hang.
  for (int step = 0; step < 1'000'000 && generator->graphs.size() < 3; ++step) graphs.Step();
  ASSERT_EQ(generator->graphs.size(), 3u);
  const ProtoCampaign& first = *generator->graphs.front();
  EXPECT_EQ(first.nodes.front().width, 6);
  EXPECT_EQ(first.nodes.back().width, 11);
  EXPECT_GE(first.nodes.size(), 60u);
  EXPECT_GT(first.nodes[first.nodes.size() / 2].frontierDepth, 0);
}

}  // namespace
}  // namespace skerwind
