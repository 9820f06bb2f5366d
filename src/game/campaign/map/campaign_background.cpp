/*
 * Builds one shared vertex list when a campaign is generated and afterwards chooses which of its
 * triangles each side draws. The list holds the mesh's vertexes first, then one vertex per column
 * of the frontier line, then the skirt's, and the index arithmetic below relies on that order. A
 * change of the frontier's rounded row or of a cloud enables the component; the next LateUpdate
 * sorts the triangles anew and disables it again. Between such changes the moving line rewrites
 * just its own vertexes.
 */
#include "game/campaign/map/campaign_background.h"

#include <algorithm>
#include <cmath>

#include "game/campaign/level_node.h"
#include "game/campaign/level_visuals.h"
#include "game/campaigngen/map/campaign_triangles.h"
#include "game/campaigngen/map/line_frontier.h"
#include "game/foundation/animators/animated_state.h"
#include "game/render/canvas/ui_vertex_list_graphic.h"

namespace skerwind {

DECLARE(CampaignBackground) { FIELDS(graphics0, graphics1, colorGraphic, color0, color1); }

Routine<GenInfo> CampaignBackground::OnCampaignGeneration(Ref<Campaign> campaign) {
  const GenInfo info("CampaignBackground");
  lineFrontier = campaign->GetComponentInChildren<LineFrontier>(Inactive::Include);
  campaignTriangles = campaign->GetComponentInChildren<CampaignTriangles>(Inactive::Include);
  if (!lineFrontier || !campaignTriangles) Fail("the ground needs the frontier and the triangles");
  verts0->clear();
  verts0->reserve(campaignTriangles->verts.size() + lineFrontier->sizeY);
  // Both sides index the same list, so a line vertex that MoveFrontier shifts moves for both at
  // once and no gap opens between them.
  for (const auto& graphic : graphics0) graphic->verts = verts0;
  for (const auto& graphic : graphics1) graphic->verts = verts0;
  CanvasVertex vertex;
  vertex.color = Color32(255, 255, 255, 255);
  co_yield info;

  for (const CampaignTriangles::Vertex& v : campaignTriangles->verts) {
    vertex.position = Vec3(v.pos, 0);
    vertex.uv0 = v.pos;
    verts0->push_back(vertex);
  }
  // Holds the places of the line's vertexes, with the colour already set; MoveFrontier overwrites
  // position and coordinate. This has to come before AddSkirt, which appends behind them.
  verts0->insert(verts0->end(), lineFrontier->sizeY, vertex);
  AddSkirt();
  lineFrontier->darkenAnim->Subscribe(TargetAnimator<float>::Setter(this, [this](float x) {
    if (!colorGraphic) return;
    colorGraphic->SetColor(Lerp(color0, color1, x));
  }));
  co_yield info;

  lineFrontier->mainLineAnim->Subscribe(
      TargetAnimator<float>::Setter(this, [this](float x) { MoveFrontier(x); }));
  for (const Ref<LevelNode>& level : campaign->levels) {
    if (const Shared<AnimatedState> cloud = LevelVisuals::CloudStateOf(level)) {
      cloud->OnChange.Add(this, &CampaignBackground::OnCloudChange);
    }
  }
  co_yield info;
}

void CampaignBackground::AddSkirt() {
  skirt.clear();
  const auto& verts = campaignTriangles->verts;
  if (verts.empty()) return;
  const auto [low, high] = std::ranges::minmax(verts, {}, [](const auto& v) { return v.pos.x; });
  // The mesh's outermost columns, each continued outwards by a row of quads.
  for (const auto& [edge, outwards] : {std::pair(low.pos.x, -1.0f), std::pair(high.pos.x, 1.0f)}) {
    std::vector<int> column;
    for (size_t i = 0; i < verts.size(); ++i)
      if (verts[i].pos.x == edge) column.push_back(static_cast<int>(i));
    std::ranges::sort(column, {}, [&](int i) { return verts[i].pos.y; });
    const int first = static_cast<int>(verts0->size());
    for (const int i : column) {
      // A copy and not a reference, because push_back may move the list's storage. The mesh index
      // fits `verts0` as well, since the mesh's vertexes were put at its front in the same order.
      CanvasVertex far = (*verts0)[i];
      far.position.x += outwards * skirtReach;
      far.uv0.x = far.position.x;
      verts0->push_back(far);
    }
    for (size_t k = 0; k + 1 < column.size(); ++k) {
      // With a column of 5, 9, 12 and `first` at 200, the first quad has the far corners 200 and
      // 201 and becomes the triangles 5, 9, 201 and 5, 201, 200.
      const int p = column[k], q = column[k + 1];
      const int fp = first + static_cast<int>(k), fq = fp + 1;
      // The deeper end decides, so a quad between depths 4 and 5 stays ahead until the frontier's
      // row is 5.
      const int depth = std::max(verts[p].frontierDepth, verts[q].frontierDepth);
      // The far corners are copies of p and q, so each half of the quad has the levels of both.
      const std::array levels{verts[p].levelIndex, verts[q].levelIndex};
      skirt.push_back({p, q, fq, depth, levels});
      skirt.push_back({p, fq, fp, depth, levels});
    }
  }
}

void CampaignBackground::MoveFrontier(float x) {
  const LineFrontier& lines = *lineFrontier;
  // Row 0 of the line's grid stands for depth -padding. The fraction blends two neighbouring rows:
  // h = 4.25 takes three quarters of row 4 and a quarter of row 5. On a whole number both rows are
  // the same, so the last row reads nothing beyond the grid.
  const float h = std::clamp(x + LineFrontier::padding, 0.0f, static_cast<float>(lines.sizeX - 1));
  const int r0 = static_cast<int>(std::floor(h));
  const int r1 = static_cast<int>(std::ceil(h));
  const float f = h - static_cast<float>(r0);
  const size_t v = campaignTriangles->verts.size();
  for (int c = 0; c < lines.sizeY; ++c) {
    CanvasVertex& vertex = verts0->at(v + c);
    const Vec2 pos = glm::mix(lines.At(r0, c).pos, lines.At(r1, c).pos, f);
    vertex.position = Vec3(pos, 0);
    // The ground's texture lies on the map, so a vertex that moves takes its place's coordinate.
    vertex.uv0 = pos;
  }
  if (static_cast<int>(Round(x)) != lastDepth) SetEnabled(true);
  SetAllDirty();
}

// Several changes within a frame merely enable the component again, so they cost one rebuild
// together.
void CampaignBackground::LateUpdate() {
  UpdateTriangles();
  SetAllDirty();
  SetEnabled(false);
}

void CampaignBackground::UpdateTriangles() {
  const Ref<Campaign> campaign = GetCampaign();
  if (!lineFrontier || !campaignTriangles || !campaign) return;
  const int a = static_cast<int>(Round(lineFrontier->mainLineAnim->Current()));
  lastDepth = a;
  tris0.clear();
  tris1.clear();
  const auto& verts = campaignTriangles->verts;
  const auto& tris = campaignTriangles->tris;
  std::vector<bool> revealed(campaign->levels.size());
  for (size_t i = 0; i < campaign->levels.size(); ++i) {
    const Shared<AnimatedState> cloud = LevelVisuals::CloudStateOf(campaign->levels[i]);
    revealed[i] = cloud && cloud->IsActive();
  }
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    const CampaignTriangles::Vertex& v0 = verts.at(tris[t]);
    const CampaignTriangles::Vertex& v1 = verts.at(tris[t + 1]);
    const CampaignTriangles::Vertex& v2 = verts.at(tris[t + 2]);
    if (!revealed.at(v0.levelIndex) && !revealed.at(v1.levelIndex) && !revealed.at(v2.levelIndex))
      continue;
    // With the frontier at 4, corner depths 3, 4, 4 go behind it and 5, 5, 6 ahead, while 4, 5, 5
    // go to neither list.
    const int deepest = std::max({v0.frontierDepth, v1.frontierDepth, v2.frontierDepth});
    const int shallowest = std::min({v0.frontierDepth, v1.frontierDepth, v2.frontierDepth});
    // A triangle that the frontier cuts is left to the strips along the line.
    if (deepest <= a) {
      tris0.insert(tris0.end(), {tris[t], tris[t + 1], tris[t + 2]});
    } else if (shallowest > a) {
      tris1.insert(tris1.end(), {tris[t], tris[t + 1], tris[t + 2]});
    }
  }
  for (const SkirtTriangle& t : skirt) {
    if (!revealed.at(t.levels[0]) && !revealed.at(t.levels[1])) continue;
    std::vector<int>& side = t.frontierDepth <= a ? tris0 : tris1;
    side.insert(side.end(), {t.a, t.b, t.c});
  }
  const LineFrontier& lines = *lineFrontier;
  // The rounded row picks the mesh vertexes to stitch to, while the line's own vertexes keep their
  // unrounded place, up to half a row away.
  const int row = std::clamp(a + LineFrontier::padding, 0, lines.sizeX - 1);
  const int v = static_cast<int>(verts.size());
  for (int c = 0; c + 1 < lines.sizeY; ++c) {
    const LineFrontier::Point& p = lines.At(row, c);
    const LineFrontier::Point& q = lines.At(row, c + 1);
    // Between two columns a strip is a quad, or a single triangle where both points share a mesh
    // vertex; the test leaves out the triangle that would have no area. The two sides list their
    // corners in opposite turns, as they lie on opposite sides of the line.
    if (p.vert0 != q.vert0) tris0.insert(tris0.end(), {q.vert0, p.vert0, v + c});
    tris0.insert(tris0.end(), {q.vert0, v + c, v + c + 1});
    if (p.vert1 != q.vert1) tris1.insert(tris1.end(), {p.vert1, q.vert1, v + c});
    tris1.insert(tris1.end(), {q.vert1, v + c + 1, v + c});
  }
  for (const auto& graphic : graphics0) graphic->tris = tris0;
  for (const auto& graphic : graphics1) graphic->tris = tris1;
}

void CampaignBackground::SetAllDirty() {
  for (const auto& graphic : graphics0) graphic->SetVerticesDirty();
  for (const auto& graphic : graphics1) graphic->SetVerticesDirty();
}

}  // namespace skerwind
