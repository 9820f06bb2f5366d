#include "game/campaigngen/map/campaign_loops.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "game/campaign/level_state.h"
#include "game/foundation/math/extra_geometry.h"
#include "game/foundation/math/extra_math.h"
#include "game/profile/records/campaign_save.h"

namespace skerwind {

DECLARE(CampaignLoops) {}

namespace {

constexpr float kLongestDiagonal = 1.5f;  ///< Of the map's height.
constexpr float kRhombusAlong = 0.5f;     ///< Half-diagonals of the space a diagonal keeps free,
constexpr float kRhombusAcross = 0.3f;    ///< as parts of its length.

Vec2 PosOf(const Loop& loop, int index) {
  const int count = static_cast<int>(loop.size());
  return loop[((index % count) + count) % count]->Pos();
}

Vec2 Unit(Vec2 v) { return Normalized(v); }

/// A diagonal may leave a convex corner only into the corner, and a reflex one anywhere but
/// straight back out of the face.
bool LeavesInward(Vec2 out, Vec2 in, Vec2 direction) {
  const bool convex = glm::dot(ExtraMath::Rotate2D90(out), in) > 0;
  const bool alongOut = glm::dot(out, direction) > 0;
  const bool alongIn = glm::dot(in, direction) > 0;
  return convex ? alongOut && alongIn : alongOut || alongIn;
}

bool CrossesAnEdge(const Loop& loop, int i, int k) {
  const Vec2 a = loop[i]->Pos();
  const Vec2 b = loop[k]->Pos();
  for (int t = 0; t + 1 < std::ssize(loop); ++t) {
    const LevelState* from = loop[t].get();
    const LevelState* to = loop[t + 1].get();
    if (from == loop[i].get() || to == loop[i].get() || from == loop[k].get() ||
        to == loop[k].get()) {
      continue;
    }
    if (ExtraMath::LineIntersection(a, b, from->Pos(), to->Pos())) return true;
  }
  return false;
}

bool CrowdsTheDiagonal(const Loop& loop, int i, int k) {
  const Vec2 a = loop[i]->Pos();
  const Vec2 diff = loop[k]->Pos() - a;
  const float distance = glm::length(diff);
  const Vec2 along = diff / distance;
  const Vec2 across = ExtraMath::Rotate2D90(along);
  const Vec2 middle = a + diff * 0.5f;
  for (int t = 0; t < std::ssize(loop); ++t) {
    // A face that passes a level twice has it at the diagonal's end once more: that visit lies on
    // the rhombus's tip, and rounding must not count it inside.
    if (loop[t] == loop[i] || loop[t] == loop[k]) continue;
    const Vec2 q = loop[t]->Pos() - middle;
    if (std::abs(glm::dot(q, along)) / (kRhombusAlong * distance) +
            std::abs(glm::dot(q, across)) / (kRhombusAcross * distance) <
        1) {
      return true;
    }
  }
  return false;
}

/// Positive for a loop walked counter-clockwise.
float SignedArea(const Loop& loop) {
  float area = 0;
  for (int i = 0; i < std::ssize(loop); ++i) {
    const Vec2 a = PosOf(loop, i);
    const Vec2 b = PosOf(loop, i + 1);
    area += a.x * b.y - b.x * a.y;
  }
  return area / 2;
}

void CheckLinks(const std::vector<Shared<LevelState>>& levels) {
  const int count = static_cast<int>(levels.size());
  for (int i = 0; i < count; ++i) {
    const LevelState& level = *levels[i];
    float lastAngle = -std::numeric_limits<float>::infinity();
    for (const int other : level.connections) {
      if (other < 0 || other >= count)
        Fail("level {} links to a level {} that is not there", i, other);
      if (other == i) Fail("level {} links to itself", i);
      if (std::ranges::count(levels[other]->connections, i) != 1) {
        Fail("the link from level {} to level {} is not stored once at both ends", i, other);
      }
      const Vec2 d = levels[other]->Pos() - level.Pos();
      const float angle = std::atan2(d.x, d.y);
      if (angle < lastAngle) Fail("the links of level {} are not in clockwise order", i);
      lastAngle = angle;
    }
  }
}

}  // namespace

Vec3 CampaignLoops::GetTangent(const Loop& loop, int index, int forward) {
  const Vec2 normal =
      ExtraMath::Rotate2D90(PosOf(loop, index + forward - 1) - PosOf(loop, index + forward));
  return {normal, 0};
}

bool CampaignLoops::IsConvex(const Loop& loop, int index) {
  const Vec2 current = PosOf(loop, index);
  return glm::dot(ExtraMath::Rotate2D90(PosOf(loop, index - 1) - current),
                  PosOf(loop, index + 1) - current) < 0;
}

std::vector<Loop> CampaignLoops::TraceFaces(const std::vector<Shared<LevelState>>& levels) {
  CheckLinks(levels);
  // Each directed link starts a walk that turns to the next link round every level. Every
  // directed link ends in exactly one loop, so the walks together take no more steps than there
  // are directed links; a walk that would is going round a graph that is no plane map.
  std::vector<Loop> faces;
  int directedLinks = 0;
  for (const auto& level : levels) directedLinks += static_cast<int>(level->connections.size());
  std::unordered_set<std::int32_t> used;
  int steps = 0;
  for (int i0 = 0; i0 < std::ssize(levels); ++i0) {
    for (const int i1 : levels[i0]->connections) {
      if (!used.insert(HashFromEdge(i0, i1)).second) continue;
      Loop& loop = faces.emplace_back(8);
      loop.push_back(levels[i1]);
      int previous = i0;
      int current = i1;
      while (current != i0) {
        if (++steps > directedLinks) Fail("the links of level {} do not close into faces", i0);
        const std::vector<int>& around = levels[current]->connections;
        const auto found = std::ranges::find(around, previous);
        const int p = static_cast<int>(found - around.begin());
        const int next = around[(p + 1) % around.size()];
        used.insert(HashFromEdge(current, next));
        loop.push_back(levels[next]);
        previous = current;
        current = next;
      }
    }
  }
  return faces;
}

void CampaignLoops::CheckOuterBoundary(const std::vector<Shared<LevelState>>& levels) {
  if (levels.size() < 2) return;
  const std::vector<Loop> faces = TraceFaces(levels);
  if (faces.empty()) return;  // Levels without links have no map to check.
  const auto outer =
      std::ranges::find_if(faces, [](const Loop& face) { return SignedArea(face) < 0; });
  if (outer == faces.end()) Fail("the map has no outer boundary");
  for (const auto& end : {levels.front(), levels.back()}) {
    if (std::ranges::find(*outer, end) == outer->end()) {
      Fail("level {} is not on the map's outer boundary", end->index);
    }
  }
}

Routine<GenInfo> CampaignLoops::OnCampaignGeneration(Ref<Campaign> campaign) {
  Routine<GenInfo> build = Build(campaign->CampaignSave()->levelStates, campaign->rect.height);
  while (build.Step()) co_yield build.Current();
}

Routine<GenInfo> CampaignLoops::Build(std::vector<Shared<LevelState>> levels, float mapHeight) {
  const GenInfo info("CampaignLoops");
  loops.clear();
  if (levels.empty()) co_return;

  loops = TraceFaces(levels);
  co_yield info;

  // Long or awkward faces are cut along their best diagonal, and the pieces examined again.
  const float longest = kLongestDiagonal * mapHeight;
  for (size_t l = 0; l < loops.size();) {
    co_yield info;
    Loop& loop = loops[l];
    const int c = static_cast<int>(loop.size());
    if (c == 3) {
      ++l;
      continue;
    }
    float lowest = std::numeric_limits<float>::max();
    int bestI = -1;
    int bestJ = -1;
    for (int i = 0; i < c; ++i) {
      co_yield info;
      const Vec2 out0 = Vec2(GetTangent(loop, i, 1));
      const Vec2 in0 = Vec2(GetTangent(loop, i, 0));
      for (int j = 2; j <= c - 2; ++j) {
        co_yield info;
        const int k = (i + j) % c;
        if (loop[k] == loop[i]) continue;
        const Vec2 diff = loop[k]->Pos() - loop[i]->Pos();
        const float distance = glm::length(diff);
        if (distance > longest || distance > lowest) continue;
        if (!LeavesInward(out0, in0, diff)) continue;
        const Vec2 out1 = Vec2(GetTangent(loop, k, 1));
        const Vec2 in1 = Vec2(GetTangent(loop, k, 0));
        if (!LeavesInward(out1, in1, -diff)) continue;
        const float b = glm::dot(Unit(out0 + in0), Unit(out1 + in1));
        const float cost = distance * (1 - 0.8f * (b + 1) / 2);
        if (cost > lowest) continue;
        if (CrossesAnEdge(loop, i, k) || CrowdsTheDiagonal(loop, i, k)) continue;
        bestI = i;
        bestJ = j;
        lowest = cost;
      }
    }
    if (bestI < 0) {
      ++l;
      continue;
    }
    std::ranges::rotate(loop, loop.begin() + bestI);
    Loop cut(c - bestJ + 1);
    cut.insert(cut.end(), loop.begin() + bestJ, loop.end());
    cut.push_back(loop.front());
    loop.resize(bestJ + 1);
    loops.push_back(std::move(cut));
  }

  // Longest first, and of the longest the one walked clockwise: the outer boundary.
  std::ranges::stable_sort(loops, [](const Loop& a, const Loop& b) { return a.size() > b.size(); });
  const auto outerLoop = std::ranges::find_if(loops, [&](const Loop& loop) {
    return loop.size() == loops.front().size() && SignedArea(loop) < 0;
  });
  if (outerLoop == loops.end()) Fail("the map has no outer boundary among its longest loops");
  std::rotate(loops.begin(), outerLoop, outerLoop + 1);
  Loop& outer = loops.front();
  const auto start = std::ranges::find(outer, levels.front());
  if (start == outer.end() || std::ranges::find(outer, levels.back()) == outer.end()) {
    Fail("the map's outer boundary does not pass both the start and the end level");
  }
  std::ranges::rotate(outer, start);
  co_yield info;
}

}  // namespace skerwind
