#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "game/campaign/campaign.h"
#include "game/campaigngen/graph/proto_campaign.h"

namespace skerwind {

class LevelState;

/// One triangle mesh over the whole campaign map, whose vertices carry frontier depths: the inner
/// faces of the level graph, a band a little outside its outer boundary, and a ring of margin
/// vertices out beyond the map's rectangle, so that every point of the visible map lies in some
/// triangle. The background, the fog and the frontier lines interpolate over it.
///
/// Its vertices are, in order: one per level, at the level; the band, its upper half from the start
/// level to the end level and its lower half back; the ring, along the top from left of the start
/// to right of the end, down the right edge, back along the bottom and up the left edge.
class CampaignTriangles : public CampaignComponent, public Campaign::ICampaignGenerator {
 public:
  REFLECT(CampaignTriangles, CampaignComponent);

  class Vertex {
   public:
    Vertex() = default;
    /// The level's own position.
    explicit Vertex(const LevelState& level);
    Vertex(const LevelState& level, Vec2 pos, int frontierOffset = 0);

    bool onLevel = false;
    int levelIndex = 0;
    int frontierDepth = 0;
    Vec2 pos{};
  };

  Routine<GenInfo> OnCampaignGeneration(Ref<Campaign> campaign) override;
  /// Builds the mesh round `loops`, the campaign's loops with the outer boundary first, over a
  /// map of `mapRect`, which is centred on the origin.
  Routine<GenInfo> Build(std::vector<Shared<LevelState>> levels, std::vector<Loop> loops,
                         Rect mapRect);

  void AddTriangle(int a, int b, int c) { tris.insert(tris.end(), {a, b, c}); }
  /// Splits the quadrilateral with the side p–q and the opposite side r–s along its shorter
  /// diagonal, q–r on a tie.
  void AddQuad(int p, int q, int r, int s);

  std::vector<Vertex> verts;
  std::vector<int> tris;  ///< Three indexes into `verts` to a triangle, all wound alike.
  int startIndex = 0;     ///< The first vertex of the ring, at its top left.
  int innerLoopStart = 0;
  int innerLoopMid = 0;  ///< The first vertex of the band's lower half.
  int innerLoopCount = 0;
  int outerLoopStart = 0;
  int outerLoopMid = 0;  ///< The ring's vertex in the middle of the right edge.
  int outerLoopCount = 0;
  Color gizmoColor = kWhite;

 private:
  void AddBandVertex(const LevelState& prev, const LevelState& cur, const LevelState& next,
                     float lift, float minX, float maxX, bool firstOfHalf);
};

/// Orders the drawing of the campaign's renderers from the nearest to the farthest in z.
class CampaignRendererSorter : public CampaignComponent, public Campaign::ICampaignGenerator {
 public:
  REFLECT(CampaignRendererSorter, CampaignComponent);

  Routine<GenInfo> OnCampaignGeneration(Ref<Campaign> campaign) override;
};

}  // namespace skerwind
