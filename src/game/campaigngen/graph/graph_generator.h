#pragma once

#include <memory>
#include <vector>

#include "engine/gfx/gizmos.h"
#include "game/campaign/campaign.h"
#include "game/campaigngen/graph/island_size_field.h"
#include "game/campaigngen/graph/proto_campaign.h"
#include "game/foundation/records/shared.h"

namespace skerwind {

class CampaignDifficultySettings;
class HeroUpgradeDefinition;
class HeroUpgradeType;
class LevelState;

/// Shapes a new campaign's map: scatters more candidate islands than it needs over a long strip,
/// links neighbours without crossings, chooses the levels by walks between a fixed start and end
/// island, sorts them by their steps from the start, places the rewards and makes the level
/// records with their frontier depths and coin targets. At every load it measures the map.
class GraphGenerator : public CampaignComponent,
                       public Campaign::ICampaignCreator,
                       public Campaign::ICampaignGenerator,
                       public IDrawGizmos {
 public:
  REFLECT(GraphGenerator, CampaignComponent);

  /// Gives up on a main walk after this many attempts, and reports the settings as unusable.
  static constexpr int kMaxMainWalkAttempts = 5000;

  /// One kind of reward while rewards are placed.
  struct RewardStruct {
    RewardStruct(RewardType type, int credit, int margin0, int margin1, int capacity);

    RewardType type;
    int credit;                               ///< Still to place.
    int margin0;                              ///< The scored placement looks from this index on...
    int margin1;                              ///< ...and below the count - 1 - this.
    std::shared_ptr<std::vector<int>> steps;  ///< To the nearest node that holds this kind.
  };

  Routine<> OnCampaigCreation(Ref<Campaign> campaign,
                              std::shared_ptr<ProtoCampaign> protoCampaign) override;
  Routine<GenInfo> OnCampaignGeneration(Ref<Campaign> campaign) override;

  /// Pauses where a time slice may end. Without a campaign it stops after the frontier depths,
  /// with `testSettings` in place of the campaign's.
  Routine<> GenerateGraph(std::shared_ptr<ProtoCampaign> graph, Ref<Campaign> campaign,
                          Ref<CampaignDifficultySettings> testSettings = {});

  /// For a designer: makes graph after graph with `settings`, keeping the last 32 in `graphs`.
  Routine<> TestEnumerator(Ref<CampaignDifficultySettings> settings);
  /// Sketches the kept graphs, nodes coloured by `gizmoType`.
  void OnDrawGizmos() override;

  static void AddReward(ProtoCampaign& graph, int index, RewardStruct& reward);
  /// The node of that kind nearest to `startIdx` in list order, the higher first on a tie; or -1.
  static int FindRewardIndex(const std::vector<Node>& nodes, int startIdx, RewardType type);

  /// Chooses idle nodes from the middle of the list on, each touching a chosen one, in passes
  /// until the graph has `levelCount` or a pass adds none.
  static void FillFromTheMiddle(ProtoCampaign& graph, int levelCount);
  /// One comparison of the adjacent-swap sort by `Node::Compare`, which keeps the node at
  /// `endIndex` last and follows it. False once the sort is done.
  static bool SortStep(ProtoCampaign& graph, int& i, int& furthest, int& endIndex);
  /// Hands `pool`, the coins that the targets of `records` fall short of the total by (or, when
  /// negative, exceed it by), out a coin at a time from record 0 on; a coin is only taken from a
  /// level that holds 3 or more. Fails when no level can give up another.
  /// Marks the levels whose loss would cut the way to the end: 4 or 3 for the only level at its
  /// distance on a shortest way (4 with two links), 2 when no neighbour shares either of its
  /// distances, 1 when its ring of neighbours breaks twice. Dead ends and levels of six links or
  /// more never are. A pause per level.
  static Routine<> ClassifyChokepoints(ProtoCampaign& graph, int count, int shortestPath);
  /// While `depth` is below `target`, splits the frontier bands that end in the first three
  /// quarters of the levels in the middle: those of four levels or more, then of three, then of
  /// two. A pause per split.
  static Routine<> SplitFrontierBands(std::vector<Node>& nodes, int count, int target, int& depth);
  /// From the end backwards, pairs two chokepoints of level 2 or more, neither a buffer, at most a
  /// step apart in depth and not linked: the later gets an item, the earlier a hero, and the scan
  /// goes on ten places before the earlier. A pause per level looked at.
  static Routine<> PairChokepoints(ProtoCampaign& graph, int count, RewardStruct& items,
                                   RewardStruct& heroes);
  /// Spends `reward`'s credit on the free levels within its margins, the best score first and
  /// the lower index on a tie; once no level is free the rest of the credit is dropped.
  static Routine<> PlaceScored(ProtoCampaign& graph, int count, int shortestPath,
                               RewardStruct& reward);
  static void BalanceCoins(std::vector<Shared<LevelState>>& records, int pool, int totalGold);

  float mapHeight = 70;
  int itemCount = 8;
  int eldoradoCount = 3;
  Ref<HeroUpgradeType> itemType;
  Ref<HeroUpgradeType> consumableType;
  IslandSizeField islandSizeField{6, 11, 1, 4};
  std::vector<std::shared_ptr<ProtoCampaign>> graphs;
  Node::ColorType gizmoType = Node::ColorType::Type;

 private:
  struct Run;

  Routine<> PlaceCandidates(std::shared_ptr<Run> run);
  Routine<> RelaxOverlaps(std::shared_ptr<Run> run);
  Routine<> LinkCandidates(std::shared_ptr<Run> run);
  Routine<> RelaxSprings(std::shared_ptr<Run> run);
  Routine<> AddStartAndEnd(std::shared_ptr<Run> run);
  Routine<> ChooseLevels(std::shared_ptr<Run> run);
  Routine<> SortLevels(std::shared_ptr<Run> run);
  Routine<> PlaceRewards(std::shared_ptr<Run> run);
  void RankDifficulties(Run& run);
  Routine<> SetFrontierDepths(std::shared_ptr<Run> run);
  Routine<> MakeLevelRecords(std::shared_ptr<Run> run, Ref<Campaign> campaign);
  void SetCoinTargets(Run& run, Ref<Campaign> campaign);

  std::vector<Ref<HeroUpgradeDefinition>> ItemDefinitions(Ref<Campaign> campaign) const;
};

}  // namespace skerwind
