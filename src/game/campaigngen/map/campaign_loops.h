#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "game/campaign/campaign.h"
#include "game/campaigngen/graph/proto_campaign.h"

namespace skerwind {

class LevelState;

/// The faces of the plane graph of levels and links: every loop of levels that the links enclose,
/// awkward ones cut along good diagonals, and first the outer boundary, longest of all, started at
/// the start level. It runs first along the upper side to the end level, then back along the lower.
/// The map's triangulation fans the inner loops and builds its border band along the first.
class CampaignLoops : public CampaignComponent, public Campaign::ICampaignGenerator {
 public:
  REFLECT(CampaignLoops, CampaignComponent);

  Routine<GenInfo> OnCampaignGeneration(Ref<Campaign> campaign) override;

  /// Fills `loops` from `levels`. `mapHeight` bounds a diagonal's length. Throws as
  /// `TraceFaces` and `CheckOuterBoundary` do.
  Routine<GenInfo> Build(std::vector<Shared<LevelState>> levels, float mapHeight);

  /// The faces of the graph of `levels`, unsplit, in the order in which their walks begin.
  /// Throws, with what is wrong, for links that no map can have: one out of range or to itself,
  /// one that is not stored at both ends or out of clockwise order, or walks that do not close.
  static std::vector<Loop> TraceFaces(const std::vector<Shared<LevelState>>& levels);
  /// Throws unless the map's outer boundary passes the start level and the end level, as the
  /// triangulation needs: a campaign file without is damaged.
  static void CheckOuterBoundary(const std::vector<Shared<LevelState>>& levels);

  /// Unique while level indexes stay below 193, which campaigns never reach.
  static std::int32_t HashFromEdge(int a, int b) { return a * 103 + b * 193; }
  /// The normal of the edge that leaves entry `index` (`forward` 1) or that arrives at it (0); it
  /// points into the loop's own face.
  static Vec3 GetTangent(const Loop& loop, int index, int forward);
  static bool IsConvex(const Loop& loop, int index);

  std::vector<Loop> loops;
};

}  // namespace skerwind
