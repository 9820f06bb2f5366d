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

  /// Fills `loops` from `levels`, whose links must be mutual and in clockwise order. `mapHeight`
  /// bounds a diagonal's length. Throws, with what is wrong, for links that no map can have: one
  /// out of range or to itself, one that is not stored at both ends, or a first loop that misses
  /// the start or the end level.
  Routine<GenInfo> Build(std::vector<Shared<LevelState>> levels, float mapHeight);

  /// Unique while level indexes stay below 193, which campaigns never reach.
  static std::int32_t HashFromEdge(int a, int b) { return a * 103 + b * 193; }
  /// The normal of the edge that leaves entry `index` (`forward` 1) or that arrives at it (0); it
  /// points into the loop's own face.
  static Vec3 GetTangent(const Loop& loop, int index, int forward);
  static bool IsConvex(const Loop& loop, int index);

  std::vector<Loop> loops;
};

}  // namespace skerwind
