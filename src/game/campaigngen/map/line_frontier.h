#pragma once

#include <memory>
#include <vector>

#include "engine/math/curve.h"
#include "game/campaign/campaign.h"
#include "game/campaigngen/map/campaign_triangles.h"
#include "game/foundation/animators/target_animator.h"
#include "game/foundation/debug/debug_channel_group.h"

namespace skerwind {

class LineFrontierGraphic;

/// The raiders' frontier on the campaign map, as one smooth line for each frontier depth: the
/// line of row r runs between depths r − 5 and r − 4, from the top border of the map to the
/// bottom, sampled at `bezierCount` points. It walks the triangulation, whose vertices carry the
/// depths, and evens out the lines' spacing. It then makes a faint common line for each depth and
/// drives the bold main line, and holds the three animators through which the turns move the
/// frontier and through which the links, numbers, background and music follow it.
class LineFrontier : public CampaignComponent, public Campaign::ICampaignGenerator {
 public:
  REFLECT(LineFrontier, CampaignComponent);

  static constexpr int bezierCount = 80;
  static constexpr int halfCount = 40;
  static constexpr int padding = 4;

  /// Where a depth line crosses an edge of the triangulation. Lines of several depths that cross
  /// the same edge share it.
  class Anchor {
   public:
    Anchor(const CampaignTriangles::Vertex& vert0, const CampaignTriangles::Vertex& vert1,
           int index0, int index1);

    float t = 0;  ///< Along its lines, in half units of length, 0 in a line's middle.
    float dt = 0;
    float denom = 0;
    int count = 0;                    ///< Lines through it.
    CampaignTriangles::Vertex vert0;  ///< The shallower end.
    CampaignTriangles::Vertex vert1;
    int index0 = 0;
    int index1 = 0;
    Vec2 pos{};  ///< The edge's middle.
    Vec2 dir{};  ///< From `vert0` to `vert1`.
    float depthOffset = 0;
  };

  /// One sample of a line.
  struct Point {
    Vec2 pos{};
    Vec2 dir{};     ///< Along the line, towards the bottom border.
    int vert0 = 0;  ///< The shallower and the deeper triangulation vertex beside the sample.
    int vert1 = 0;

    Vec2 tangent() const { return {dir.y, -dir.x}; }
    Point operator*(float f) const { return {pos * f, dir * f, vert0, vert1}; }
    Point operator/(float f) const { return {pos / f, dir / f, vert0, vert1}; }
    Point operator+(const Point& o) const { return {pos + o.pos, dir + o.dir, vert0, vert1}; }
  };

  LineFrontier();

  Routine<GenInfo> OnCampaignGeneration(Ref<Campaign> campaign) override;
  /// The lines alone, over `triangles`, for a map whose deepest level has `endDepth`.
  Routine<GenInfo> BuildLines(Ref<CampaignTriangles> triangles, int endDepth);

  /// 1 for every depth at or below `x`, falling to 0 at depth x + 1.
  static float GetNextLerp(float depth, float x);

  const Point& At(int row, int column) const { return points.at(row * sizeY + column); }

  DebugChannelGroup dbgGroup;
  std::vector<std::vector<std::shared_ptr<Anchor>>> anchorLists;  ///< Top border to bottom.
  std::vector<Point> points;  ///< `sizeX` rows of `sizeY`; see `At`.
  Ref<LineFrontierGraphic> commonLine;
  Ref<LineFrontierGraphic> mainLine;
  std::vector<Ref<LineFrontierGraphic>> commonLines;
  Shared<TargetAnimator<float>> mainLineAnim;
  Shared<TargetAnimator<float>> darkenAnim;
  Shared<TargetAnimator<float>> nextLineAnim;
  float darken = 0;
  float nextLine = 0;
  Curve frontierMoveCurve;
  Curve frontierDarkenCurve;
  int sizeX = 0;
  int sizeY = 0;

 private:
  void WalkLines(const CampaignTriangles& triangles);
  void SetLineParameters();
  bool Relax();
  void SampleRow(int row);
  Routine<GenInfo> MakeGraphics(Ref<Campaign> campaign);

  float mainDepth = 0;  ///< Stands in for the main line's depth when there is no main line.
  std::vector<std::shared_ptr<Anchor>> anchors;  ///< Each once, in the order found.
};

}  // namespace skerwind
