/*
 * Builds the triangle mesh of the campaign map from the levels and their loops. The vertices lie
 * in one array in a fixed order: the levels, a band just outside the outer boundary, then a ring
 * far beyond the map, with band and ring each running along the upper side first and the lower
 * side after. Inner loops are fanned, and strips of quads join boundary to band and band to ring,
 * with hand-listed triangles closing both ends. All this index arithmetic rests on that order and
 * on each level's index being its position in the list. A separate component derives the
 * renderers' sorting order from their depth.
 */
#include "game/campaigngen/map/campaign_triangles.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/gfx/renderer.h"
#include "game/campaign/level_state.h"
#include "game/campaigngen/map/campaign_loops.h"
#include "game/foundation/math/extra_math.h"
#include "game/profile/records/campaign_save.h"

namespace skerwind {

DECLARE(CampaignTriangles) { FIELDS(gizmoColor); }
DECLARE(CampaignRendererSorter) {}

namespace {

// The band lies 6 map units outside the boundary, 0.4 of it along the normal and 0.6 upwards or
// downwards, so that it clears the islands' rims.
constexpr float kBandAlong = 2.4f;
constexpr float kBandLift = 3.6f;
// The least step along x from one band vertex to the next.
constexpr float kBandStep = 0.01f;
// The ring stands this far beyond the map's rectangle, and its far corners further still.
constexpr Vec2 kRingMargin{30, 80};
constexpr float kRingReach = 80;
// The ring carries the frontier's depths past both ends of the map.
constexpr int kRingNear = 1;
// Added to the end level's depth and subtracted from the start level's: with an end level at depth
// 12, the near vertices get 13 and the far ones 16.
constexpr int kRingFar = 4;

}  // namespace

CampaignTriangles::Vertex::Vertex(const LevelState& level)
    : onLevel(true),
      levelIndex(level.index),
      frontierDepth(level.frontierDepth),
      pos(level.Pos()) {}

// For band and ring vertices, which stand off the level but keep its index; the ring looks its
// level up again through the band vertex.
CampaignTriangles::Vertex::Vertex(const LevelState& level, Vec2 pos, int frontierOffset)
    : levelIndex(level.index), frontierDepth(level.frontierDepth + frontierOffset), pos(pos) {}

// Takes two facing edges, p to q and r to s, with r and s on the left of the way from p to q. It
// cuts along the shorter diagonal to avoid slivers, and both cuts wind clockwise like the fans.
// Squared lengths are enough to compare: for p (0, 0), q (4, 0), r (2, 5), s (6, 5) they are 61
// and 29, so the cut runs from q to r.
void CampaignTriangles::AddQuad(int p, int q, int r, int s) {
  const auto distance = [&](int a, int b) {
    const Vec2 d = verts[a].pos - verts[b].pos;
    return glm::dot(d, d);
  };
  if (distance(p, s) < distance(q, r)) {
    AddTriangle(p, s, q);
    AddTriangle(p, r, s);
  } else {
    AddTriangle(p, r, q);
    AddTriangle(r, s, q);
  }
}

void CampaignTriangles::AddBandVertex(const LevelState& prev, const LevelState& cur,
                                      const LevelState& next, float lift, float minX, float maxX,
                                      bool firstOfHalf) {
  // Points to the left of the walk, which is out of the map because the outer loop runs clockwise.
  const Vec2 normal = Normalized(ExtraMath::Rotate2D90(prev.Pos() - next.Pos()));
  Vec2 pos = cur.Pos() + kBandAlong * normal + Vec2(0, lift);
  pos.x = std::clamp(pos.x, minX, maxX);
  // The upper half runs right and the lower half left. Where the boundary leans back on itself (a
  // steep link whose far end stands a little behind its near one) the band would turn back too,
  // and its strip out to the ring would fold over the strip before.
  if (!firstOfHalf) {
    const float before = verts.back().pos.x;
    // Comes after the clamp, so vertices clamped to the same x still stay in order: after one at
    // 50, another clamped to 50 moves to 50.01 in the upper half.
    pos.x = lift > 0 ? std::max(pos.x, before + kBandStep) : std::min(pos.x, before - kBandStep);
  }
  verts.emplace_back(cur, pos);
}

Routine<GenInfo> CampaignTriangles::OnCampaignGeneration(Ref<Campaign> campaign) {
  const Ref<CampaignLoops> loops =
      campaign->GetComponentInChildren<CampaignLoops>(Inactive::Include);
  // The loops must be built before this runs, since Build also fails on an empty list.
  if (!loops) Fail("the campaign has no loops to triangulate");
  Routine<GenInfo> build =
      Build(campaign->CampaignSave()->levelStates, loops->loops, campaign->rect);
  while (build.Step()) co_yield build.Current();
}

// Levels and loops are taken by value so that they live in the coroutine's frame across its
// yields.
Routine<GenInfo> CampaignTriangles::Build(std::vector<Shared<LevelState>> levels,
                                          std::vector<Loop> loops, Rect mapRect) {
  const GenInfo info("CampaignTriangles");
  if (loops.empty() || levels.empty()) Fail("a map needs levels and loops to be triangulated");
  const Loop& outer = loops.front();
  const int n = static_cast<int>(levels.size());
  const int c = static_cast<int>(outer.size());
  verts.clear();
  // The exact total: the band has c + 2 vertices, as both end levels get one in each half, and the
  // ring c + 12. With 8 levels and an outer loop of 6 that makes 34.
  verts.reserve(n + 2 * c + 14);
  for (const auto& level : levels) verts.emplace_back(*level);

  // The inner faces, each fanned from its most open corner.
  for (size_t l = 1; l < loops.size(); ++l) {
    const Loop& p = loops[l];
    const int k = static_cast<int>(p.size());
    const auto at = [&](int i) { return p[i % k]->index; };
    int centre = 0;
    if (k > 3) {
      float best = -1;
      for (int j = 0; j < k; ++j) {
        const Vec2 d1 = Normalized(p[j]->Pos() - p[(j + 1) % k]->Pos());
        const Vec2 d2 = Normalized(p[(j + 1) % k]->Pos() - p[(j + 2) % k]->Pos());
        // Grows with the corner's inner angle: about -0.71 for a right angle, 0 for a straight
        // line and 0.71 for a right-angled reflex corner. A fan from the most open corner is the
        // least likely to leave the face.
        const float value = glm::dot(-d1, Normalized(ExtraMath::Rotate2D90(d1 + d2)));
        if (value > best) {
          best = value;
          centre = (j + 1) % k;
        }
      }
    }
    for (int i = 0; i + 3 <= k; ++i)
      AddTriangle(at(centre), at(centre + i + 2), at(centre + i + 1));
  }

  const LevelState& first = *levels.front();
  const LevelState& last = *levels.back();
  // Half the ring's size up to its near corners, about the origin: a map of 200 by 100 gives (130,
  // 130), and the far corners stand at x 210.
  const Vec2 e(mapRect.width / 2 + kRingMargin.x, mapRect.height / 2 + kRingMargin.y);
  const auto onOuter = std::ranges::find(outer, levels.back());
  if (onOuter == outer.end()) Fail("the end level is not on the map's outer boundary");
  // Splits the outer loop, which starts at the start level: entries 0 to m are the upper side, and
  // m to c the lower, where entry c wraps round to the start.
  const int m = static_cast<int>(onOuter - outer.begin());
  const int end = last.index;
  const float minX = std::min(first.posX, last.posX);
  const float maxX = std::max(first.posX, last.posX);

  innerLoopStart = static_cast<int>(verts.size());
  for (int k = 0; k <= m; ++k) {
    // The neighbours are clamped to this half, so at its two ends the normal comes from the one
    // edge that belongs to it.
    AddBandVertex(*outer[std::max(0, k - 1)], *outer[k], *outer[std::min(m, k + 1)], kBandLift,
                  minX, maxX, k == 0);
  }
  innerLoopMid = static_cast<int>(verts.size());
  co_yield info;
  for (int k = m; k <= c; ++k) {
    AddBandVertex(*outer[std::max(m, k - 1) % c], *outer[k % c], *outer[std::min(c, k + 1) % c],
                  -kBandLift, minX, maxX, k == m);
  }
  innerLoopCount = static_cast<int>(verts.size()) - innerLoopStart;
  co_yield info;

  verts.emplace_back(first, Vec2(-e.x - kRingReach, e.y), -kRingFar);
  verts.emplace_back(first, Vec2(-e.x, e.y), -kRingNear);
  for (int k = 0; k <= m; ++k) {
    const Vertex& band = verts[innerLoopStart + k];
    // Stands straight above its band vertex, so the strip between them cannot fold while the
    // band's x keeps rising.
    verts.emplace_back(*levels.at(band.levelIndex), Vec2(band.pos.x, e.y));
  }
  verts.emplace_back(last, Vec2(e.x, e.y), kRingNear);
  verts.emplace_back(last, Vec2(e.x + kRingReach, e.y), kRingFar);
  co_yield info;
  outerLoopMid = static_cast<int>(verts.size());
  verts.emplace_back(last, Vec2(e.x + kRingReach, 0), kRingFar);
  verts.emplace_back(last, Vec2(e.x + kRingReach, -e.y), kRingFar);
  verts.emplace_back(last, Vec2(e.x, -e.y), kRingNear);
  for (int k = 0; k <= c - m; ++k) {
    const Vertex& band = verts[innerLoopMid + k];
    verts.emplace_back(*levels.at(band.levelIndex), Vec2(band.pos.x, -e.y));
  }
  verts.emplace_back(first, Vec2(-e.x, -e.y), -kRingNear);
  verts.emplace_back(first, Vec2(-e.x - kRingReach, -e.y), -kRingFar);
  verts.emplace_back(first, Vec2(-e.x - kRingReach, 0), -kRingFar);
  outerLoopStart = innerLoopStart + innerLoopCount;
  outerLoopCount = static_cast<int>(verts.size()) - outerLoopStart;
  co_yield info;

  const int I = innerLoopStart;
  const int S = outerLoopStart;
  for (int k = 0; k < m; ++k) {
    AddQuad(outer[k]->index, outer[k + 1]->index, I + k, I + k + 1);
    AddQuad(I + k, I + k + 1, S + k + 2, S + k + 3);
  }
  co_yield info;

  const int B = innerLoopMid;
  const int R = outerLoopMid;
  // Closes the right end between the two strips. B - 1 and B are the end level's upper and lower
  // band vertices, R - 3 and R + 3 the ring vertices above and below them, and R - 2 to R + 2 the
  // ring's near and far vertices on this side.
  for (const auto [a, b, t] : {std::array{B - 1, R - 3, R - 2},
                               {end, B - 1, R - 2},
                               {end, R - 2, R + 2},
                               {end, R + 2, B},
                               {B, R + 2, R + 3},
                               {R - 2, R - 1, R},
                               {R - 2, R, R + 2},
                               {R + 2, R, R + 1}}) {
    AddTriangle(a, b, t);
  }
  co_yield info;

  for (int i = 0; i < c - m; ++i) {
    AddQuad(outer[m + i]->index, outer[(m + i + 1) % c]->index, B + i, B + i + 1);
    AddQuad(B + i, B + i + 1, R + 3 + i, R + 4 + i);
  }
  co_yield info;

  const int N = static_cast<int>(verts.size());
  // The same for the left end, round vertex 0, the start level. S - 1 is the last lower band
  // vertex and N - 4 the ring vertex below it; the ring closes from N - 1 back to S.
  for (const auto [a, b, t] : {std::array{S - 1, N - 4, N - 3},
                               {0, S - 1, N - 3},
                               {0, N - 3, S + 1},
                               {0, S + 1, I},
                               {I, S + 1, S + 2},
                               {N - 3, N - 2, N - 1},
                               {N - 3, N - 1, S + 1},
                               {N - 1, S, S + 1}}) {
    AddTriangle(a, b, t);
  }
  co_yield info;
  startIndex = outerLoopStart;
}

// Spreads the renderers' z over sorting orders 0 to 100, the greatest z highest: between -5 and 5,
// a renderer at 0 gets 50. Orders are whole numbers, so close depths can share one. When all
// depths are equal there is no range to divide by, and every renderer gets 100.
Routine<GenInfo> CampaignRendererSorter::OnCampaignGeneration(Ref<Campaign> campaign) {
  const std::vector<Ref<Renderer>> renderers =
      campaign->GetComponentsInChildren<Renderer>(Inactive::Include);
  float minZ = std::numeric_limits<float>::infinity();
  float maxZ = -minZ;
  for (const Ref<Renderer>& renderer : renderers) {
    const float z = renderer->transform->Position().z;
    minZ = std::min(minZ, z);
    maxZ = std::max(maxZ, z);
  }
  constexpr float kLast = 100;
  for (const Ref<Renderer>& renderer : renderers) {
    const float z = renderer->transform->Position().z;
    renderer->sortingOrder = minZ == maxZ
                                 ? static_cast<int>(kLast)
                                 : static_cast<int>(ExtraMath::RemapValue(z, minZ, maxZ, 0, kLast));
  }
  co_yield GenInfo("CampaignRendererSorter");
}

}  // namespace skerwind
