#include "game/campaigngen/map/line_frontier.h"

#include <cmath>
#include <map>
#include <numbers>
#include <unordered_map>

#include "engine/core/clone.h"
#include "engine/core/log.h"
#include "engine/gfx/shader_globals.h"
#include "game/campaign/level_node.h"
#include "game/campaigngen/map/line_frontier_graphic.h"
#include "game/foundation/animators/anim_rules.h"
#include "game/foundation/pools/list_pool.h"
#include "game/profile/records/campaign_save.h"
#include "game/render/shader_id.h"

namespace skerwind {

DECLARE(LineFrontier) { FIELDS(commonLine, mainLine, frontierMoveCurve, frontierDarkenCurve); }

namespace {

const ShaderId kFrontierDepthId = "_FrontierDepth";
const ShaderId kFrontierDarkenId = "_FrontierDarken";

constexpr int kMaxRelaxPasses = 50;
constexpr float kRelaxedStep = 0.2f;
constexpr int kSmoothPasses = 2;
constexpr float kNextLineAlpha = 0.65f;

std::uint64_t EdgeKey(int a, int b) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
         static_cast<std::uint32_t>(b);
}

/// The same for both directions of an edge.
std::uint64_t UndirectedKey(int a, int b) { return EdgeKey(std::min(a, b), std::max(a, b)); }

bool Encloses(const CampaignTriangles::Vertex& a, const CampaignTriangles::Vertex& b, float depth) {
  return (a.frontierDepth < depth && depth < b.frontierDepth) ||
         (b.frontierDepth < depth && depth < a.frontierDepth);
}

}  // namespace

LineFrontier::Anchor::Anchor(const CampaignTriangles::Vertex& vert0,
                             const CampaignTriangles::Vertex& vert1, int index0, int index1)
    : vert0(vert0),
      vert1(vert1),
      index0(index0),
      index1(index1),
      pos((vert0.pos + vert1.pos) / 2.0f),
      dir(Normalized(vert1.pos - vert0.pos)),
      depthOffset(static_cast<float>(vert0.frontierDepth + vert1.frontierDepth) * 0.5f) {}

LineFrontier::LineFrontier() : dbgGroup("LineFrontier", EVerbosity::Minimal) {}

float LineFrontier::GetNextLerp(float depth, float x) { return Clamp01(x - depth + 1); }

Routine<GenInfo> LineFrontier::OnCampaignGeneration(Ref<Campaign> campaign) {
  const Ref<CampaignTriangles> triangles =
      campaign->GetComponentInChildren<CampaignTriangles>(Inactive::Include);
  if (!triangles) Fail("the frontier lines need the map's triangles");
  Routine<GenInfo> lines = BuildLines(triangles, campaign->FrontierDepth());
  while (lines.Step()) co_yield lines.Current();
  Routine<GenInfo> graphics = MakeGraphics(campaign);
  while (graphics.Step()) co_yield graphics.Current();
}

Routine<GenInfo> LineFrontier::BuildLines(Ref<CampaignTriangles> triangles, int endDepth) {
  const GenInfo info("LineFrontier");
  sizeX = endDepth + 2 * padding;
  sizeY = bezierCount;
  anchorLists.clear();
  anchors.clear();
  co_yield info;
  WalkLines(*triangles);
  co_yield info;
  SetLineParameters();
  for (int pass = 0; pass < kMaxRelaxPasses; ++pass) {
    if (Relax()) break;
    co_yield info;
  }
  points.assign(static_cast<size_t>(sizeX) * sizeY, Point{});
  for (int row = 0; row < sizeX; ++row) SampleRow(row);
  co_yield info;
}

/// Each line starts where its depth crosses the top border and walks from triangle to triangle,
/// always out through the edge that its depth crosses, until it leaves through the bottom border.
/// The next triangle is the one that holds the crossed edge the other way round, found by the
/// edge's two vertex indexes; a line crosses each triangle at most once, so a walk that takes more
/// steps than there are triangles is going round a broken mesh and is stopped.
void LineFrontier::WalkLines(const CampaignTriangles& triangles) {
  const std::vector<CampaignTriangles::Vertex>& verts = triangles.verts;
  const std::vector<int>& tris = triangles.tris;
  const int triangleCount = static_cast<int>(tris.size() / 3);
  std::unordered_map<std::uint64_t, int> triangleOfEdge;
  triangleOfEdge.reserve(tris.size());
  for (int t = 0; t < triangleCount; ++t) {
    for (int k = 0; k < 3; ++k) {
      triangleOfEdge.try_emplace(EdgeKey(tris[3 * t + k], tris[3 * t + (k + 1) % 3]), t);
    }
  }
  std::unordered_map<std::uint64_t, std::shared_ptr<Anchor>> anchorOfEdge;
  const auto cross = [&](std::vector<std::shared_ptr<Anchor>>& line, int index0, int index1) {
    std::shared_ptr<Anchor>& anchor = anchorOfEdge[UndirectedKey(index0, index1)];
    if (!anchor) {
      anchor = std::make_shared<Anchor>(verts.at(index0), verts.at(index1), index0, index1);
      anchors.push_back(anchor);
    }
    ++anchor->count;
    line.push_back(anchor);
  };

  // The crossed edges from the top border edge (a, b) on, and whether they end on the bottom.
  std::vector<std::pair<int, int>> edges;
  const auto walk = [&](int a, int b, float depth) {
    edges.assign(1, {a, b});
    for (int steps = 0;; ++steps) {
      const auto found = triangleOfEdge.find(EdgeKey(a, b));
      if (found == triangleOfEdge.end()) break;  // Out through the border.
      if (steps > triangleCount) Fail("the frontier of depth {} runs round the map", depth);
      const int* c = &tris[3 * found->second];
      const int k = c[0] == a ? 0 : c[1] == a ? 1 : 2;
      const int c0 = c[k];
      const int c1 = c[(k + 1) % 3];
      const int c2 = c[(k + 2) % 3];
      if (Encloses(verts.at(c2), verts.at(c1), depth)) {
        a = c2;
        b = c1;
      } else if (Encloses(verts.at(c0), verts.at(c2), depth)) {
        a = c0;
        b = c2;
      } else {
        break;
      }
      edges.emplace_back(a, b);
    }
    return verts.at(a).pos.y < 0 && verts.at(b).pos.y < 0;
  };

  // Where the levels along the top of the map do not deepen steadily, a depth crosses the top
  // border more than once, and the line from its first crossing may only turn back up to the top.
  // The line is the one that reaches the bottom border, from the first crossing that leads there.
  const int topEnd = triangles.outerLoopMid - 1;
  int s = triangles.startIndex;
  for (int d = 0; d < sizeX; ++d) {
    const float depth = static_cast<float>(d) + 0.5f - padding;
    std::vector<std::shared_ptr<Anchor>>& line = anchorLists.emplace_back();
    while (depth > static_cast<float>(verts.at(s + 1).frontierDepth)) {
      ++s;
      if (s + 1 >= std::ssize(verts)) Fail("the frontier of depth {} never meets the top", depth);
    }
    bool reached = walk(s, s + 1, depth);
    for (int t = s + 1; !reached && t < topEnd; ++t) {
      if (static_cast<float>(verts.at(t).frontierDepth) < depth &&
          depth < static_cast<float>(verts.at(t + 1).frontierDepth)) {
        reached = walk(t, t + 1, depth);
      }
    }
    if (!reached) walk(s, s + 1, depth);
    for (const auto& [index0, index1] : edges) cross(line, index0, index1);
  }
}

void LineFrontier::SetLineParameters() {
  for (const auto& line : anchorLists) {
    float s = 0;
    for (size_t k = 1; k < line.size(); ++k) {
      s += 0.5f * glm::length(line[k - 1]->pos - line[k]->pos);
      line[k]->t += s;
    }
    for (const auto& anchor : line) anchor->t -= 0.5f * s;
  }
  for (const auto& anchor : anchors) anchor->t /= static_cast<float>(anchor->count);
}

/// One pass that spaces each line's anchors by their distance. True once it moved none far.
bool LineFrontier::Relax() {
  for (const auto& line : anchorLists) {
    for (size_t k = 1; k < line.size(); ++k) {
      Anchor& a = *line[k - 1];
      Anchor& b = *line[k];
      const float m = 0.5f * glm::length(a.pos - b.pos) - (b.t - a.t);
      a.dt -= 0.5f * m * m * m;
      b.dt += 0.5f * m * m * m;
      a.denom += m * m;
      b.denom += m * m;
    }
  }
  float largest = 0;
  for (const auto& anchor : anchors) {
    if (anchor->denom <= 0) continue;
    const float step = anchor->dt / anchor->denom;
    anchor->t += step;
    anchor->dt = 0;
    anchor->denom = 0;
    largest = std::max(largest, std::abs(step));
  }
  return largest < kRelaxedStep;
}

/// Lays a row's line through its anchors as quadratic pieces, each sample shifted across the line
/// by its depth's distance from the crossed edge's mean depth, so that the lines of neighbouring
/// depths that pass the same edges lie side by side; then smooths it and pins its ends.
void LineFrontier::SampleRow(int row) {
  const auto& line = anchorLists.at(row);
  if (line.empty()) return;
  const float e = static_cast<float>(row - padding);
  const int n = static_cast<int>(line.size());
  const float half = halfCount;
  Point* samples = &points[static_cast<size_t>(row) * sizeY];
  for (int k = 0; k < n; ++k) {
    const Anchor& prev = *line[std::max(0, k - 1)];
    const Anchor& cur = *line[k];
    const Anchor& next = *line[std::min(n - 1, k + 1)];
    const float t0 = std::clamp((prev.t + cur.t) / 2, -half, half);
    const float tm = std::clamp(cur.t, -half, half);
    const float t1 = std::clamp((cur.t + next.t) / 2, -half, half);
    if (!(t1 > t0)) continue;
    const Vec2 p0 = (prev.pos + cur.pos) / 2.0f;
    const Vec2 p1 = cur.pos;
    const Vec2 p2 = (cur.pos + next.pos) / 2.0f;
    const float w = 2 * (1 - (tm - t0) / (t1 - t0));
    const float e0 = e - (prev.depthOffset + cur.depthOffset) / 2;
    const float e1 = e - cur.depthOffset;
    const float e2 = e - (cur.depthOffset + next.depthOffset) / 2;
    for (float c = std::ceil(t0); c < t1; ++c) {
      const float u = Clamp01((c - t0) / (t1 - t0));
      const float v = (u + u * u + w * u * (1 - u)) / 2;
      const Vec2 bezier = (1 - v) * (1 - v) * p0 + 2 * v * (1 - v) * p1 + v * v * p2;
      const Vec2 dir = Normalized(2 * (1 - v) * (p1 - p0) + 2 * v * (p2 - p1));
      const float offset = e0 * (1 - v) * (1 - v) + e1 * 2 * v * (1 - v) + e2 * v * v;
      const int column = static_cast<int>(c) + halfCount;
      if (column < 0 || column >= sizeY) {
        Log::Error("{}: points[{},{}] - assigning [{},{}]", dbgGroup.Name, sizeX, sizeY, row,
                   column);
        Fail("a frontier sample fell outside its grid");
      }
      samples[column] = {bezier - offset * Vec2(dir.y, -dir.x), dir, cur.index0, cur.index1};
    }
  }
  std::vector<Vec2> buffer = ListPool<Vec2>::GetList(sizeY);
  buffer.resize(sizeY);
  for (int pass = 0; pass < kSmoothPasses; ++pass) {
    for (int c = 0; c < sizeY; ++c) buffer[c] = samples[c].pos;
    for (int c = 1; c + 1 < sizeY; ++c) {
      samples[c].pos = (buffer[c - 1] + buffer[c] + buffer[c + 1]) / 3.0f;
    }
  }
  for (int c = 1; c + 1 < sizeY; ++c) {
    samples[c].dir = Normalized(samples[c + 1].pos - samples[c - 1].pos);
  }
  const auto pin = [](Point& point, const Anchor& anchor) {
    point.pos.y = anchor.pos.y;
    point.dir = Vec2(0, -1);
    point.vert0 = anchor.index0;
    point.vert1 = anchor.index1;
  };
  pin(samples[0], *line.front());
  pin(samples[sizeY - 1], *line.back());
  ListPool<Vec2>::ReturnList(std::move(buffer));
}

Routine<GenInfo> LineFrontier::MakeGraphics(Ref<Campaign> campaign) {
  const GenInfo info("LineFrontier");
  commonLines.clear();
  commonLines.reserve(sizeX);
  const float defaultAlpha = commonLine ? commonLine->GetColor().a : 1.0f;
  if (commonLine) {
    for (int d = 0; d < sizeX; ++d) {
      const Ref<LineFrontierGraphic> copy =
          Instantiate(commonLine, commonLine->transform->Parent());
      copy->Set(this, static_cast<float>(d - padding));
      copy->sceneObject->SetName(fmt::format("{} {}", commonLine->sceneObject->Name(), d));
      commonLines.push_back(copy);
      co_yield info;
    }
    // The template only stands for its copies.
    commonLine->sceneObject->SetActive(false);
  }
  const float frontier = static_cast<float>(campaign->CampaignSave()->vikingFrontierPosition);
  if (mainLine) mainLine->Set(this, frontier);
  mainDepth = frontier;
  co_yield info;

  mainLineAnim = TargetAnimator<float>::Create(
      TargetAnimator<float>::Getter(
          this, [this] { return mainLine ? mainLine->frontierDepth() : mainDepth; }),
      TargetAnimator<float>::Setter(this,
                                    [this](float x) {
                                      mainDepth = x;
                                      if (mainLine) mainLine->SetFrontierDepth(x);
                                    }),
      campaign->RootState(), LerpTowards::Standard(), "FrontierLine");
  mainLineAnim->Subscribe(TargetAnimator<float>::Setter(this, [this](float x) {
    ShaderGlobals().SetFloat(kFrontierDepthId, x);
    for (const Ref<LineFrontierGraphic>& line : commonLines) {
      if (line) line->sceneObject->SetActive(x < line->frontierDepth());
    }
  }));
  co_yield info;

  nextLine = frontier + 1;
  nextLineAnim = TargetAnimator<float>::Create(this, &LineFrontier::nextLine, campaign->RootState(),
                                               LerpTowards::Standard(), "NextFrontierLine");
  nextLineAnim->Subscribe(TargetAnimator<float>::Setter(this, [this, defaultAlpha](float x) {
    for (const Ref<LineFrontierGraphic>& line : commonLines) {
      if (!line) continue;
      const float alpha = Lerp(defaultAlpha, kNextLineAlpha, GetNextLerp(line->frontierDepth(), x));
      if (alpha != line->GetColor().a) line->SetAlpha(alpha);
    }
  }));
  darkenAnim = TargetAnimator<float>::Create(this, &LineFrontier::darken, campaign->RootState(),
                                             LerpTowards::Standard(), "FrontierDarken");
  darkenAnim->Subscribe(TargetAnimator<float>::Setter(this, [this](float x) {
    if (mainLine) {
      mainLine->SetWidth(Lerp(1, 2, x));
      mainLine->SetColor(Color(0, 0, 0, Lerp(0.8f, 1, x)));
    }
    ShaderGlobals().SetFloat(kFrontierDarkenId, x);
  }));
  co_yield info;
}

}  // namespace skerwind
