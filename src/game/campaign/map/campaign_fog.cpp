/*
 * Draws the clouds over the levels into a small texture that shaders read through global
 * parameters. Its mesh is the map's triangles followed by one disc per level; Render turns the
 * levels' cloud states into the red of the vertex colours, and UpdateTriangles reads that red to
 * drop clear triangles from the graphic. So Render has to run first wherever the triangles should
 * match the current states. The states' animations are counted while they run, and the last one to
 * stop triggers a final drawing.
 */
#include "game/campaign/map/campaign_fog.h"

#include "engine/gfx/mesh.h"
#include "engine/gfx/shader_globals.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaign/level_visuals.h"
#include "game/campaigngen/map/campaign_triangles.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/math/extra_math.h"
#include "game/foundation/pools/mesh_pool.h"
#include "game/render/canvas/ui_vertex_list_graphic.h"
#include "game/render/shader_id.h"

namespace skerwind {

DECLARE(CampaignFog) { FIELDS(levelFrontierShader, graphic); }

namespace {

const ShaderId kFrontierTexId = "_FrontierTex";
const ShaderId kFrontierParamsId = "_FrontierParams";
const ShaderId kCloudOffsetId = "_CloudOffset";

constexpr float kDiscMargin = 3;      ///< Beyond a level's outer radius.
constexpr float kTextureMargin = 10;  ///< Above and below the map.

}  // namespace

// A level without a cloud state gives 0, which Render draws as full cloud.
float CampaignFog::Cloud(int level) const {
  const Ref<Campaign> campaign = GetCampaign();
  const Shared<AnimatedState> cloud = LevelVisuals::CloudStateOf(campaign->levels.at(level));
  return cloud ? cloud->value : 0;
}

Routine<GenInfo> CampaignFog::OnCampaignGeneration(Ref<Campaign> campaign) {
  const GenInfo info("CampaignFog");
  campaignTriangles = campaign->GetComponentInChildren<CampaignTriangles>(Inactive::Include);
  if (!campaignTriangles) Fail("the clouds need the map's triangles");
  const auto& triangleVerts = campaignTriangles->verts;
  verts.clear();
  tris.clear();
  const size_t count = triangleVerts.size() + 7 * campaign->levels.size();
  indexes.clear();
  indexes.reserve(count);
  colors.clear();
  colors.reserve(count);
  // The map's vertexes go first, so the indices of `campaignTriangles->tris` hold unchanged for
  // `verts`, `colors` and the graphic's own list.
  for (const CampaignTriangles::Vertex& v : triangleVerts) {
    verts.push_back(Vec3(v.pos, 0));
    // Render averages the two levels of a pair; naming the same one twice yields that level's own
    // value.
    indexes.push_back({v.levelIndex, v.levelIndex});
    colors.push_back(Color32(0, 0, 0, 255));
  }
  tris = campaignTriangles->tris;
  for (int i = 0; i < std::ssize(campaign->levels); ++i) {
    const Ref<LevelNode>& level = campaign->levels[i];
    const Vec2 centrePos = level->LevelStateRecord()->Pos();
    const int centre = static_cast<int>(verts.size());
    verts.push_back(Vec3(centrePos, 0));
    indexes.push_back({i, i});
    colors.push_back(Color32(0, 255, 0, 255));
    Vec2 offset(0, level->OuterRadius() + kDiscMargin);
    for (int k = 1; k <= segments; ++k) {
      // A fan round the centre, whose last triangle wraps back to the first rim vertex. With the
      // centre at 100 the first triangle is 100, 102, 101 and the last one uses 101 again. Alpha
      // falls from 255 at the centre to 0 at the rim, so the disc fades outwards.
      tris.insert(tris.end(), {centre, k == segments ? centre + 1 : centre + 1 + k, centre + k});
      verts.push_back(Vec3(centrePos + offset, 0));
      offset = ExtraMath::Rotate2D(offset, 360.0f / segments);
      indexes.push_back({i, i});
      colors.push_back(Color32(0, 255, 0, 0));
    }
  }
  mesh = campaign->meshPool->GetMesh();
  mesh->SetName("CloudMesh");
  mesh->SetVertices(verts);
  mesh->SetColors(colors);
  mesh->SetTriangles(tris);

  if (graphic) {
    graphic->verts->clear();
    graphic->tris.clear();
    for (const CampaignTriangles::Vertex& v : triangleVerts) {
      CanvasVertex vertex;
      vertex.position = Vec3(v.pos, 0);
      vertex.color = Color32(255, 255, 255, 255);
      graphic->verts->push_back(vertex);
    }
    graphic->tris = campaignTriangles->tris;
  }

  // The texture keeps the map's shape at 32 texels high, so it may be narrower than the map.
  const Rect& rect = campaign->rect;
  // A map of 700 by 100 asks for 224 texels, which become 256, and the ratio is 8. The extents use
  // this rounded ratio rather than the map's own, so that a texel covers as much of the map across
  // as it does upwards.
  const int width =
      std::max(1, ClosestPowerOfTwo(static_cast<int>(rect.width / rect.height * kTextureHeight)));
  const int ratio = std::max(1, width / kTextureHeight);
  if (renderTex) Destroy(renderTex);
  renderTex = RenderTexture::Create(width, kTextureHeight, DepthBuffer::WithStencil);
  renderTex->SetName("RenderTex");
  extents.y = rect.YMax() + kTextureMargin;
  extents.x = extents.y * static_cast<float>(ratio);
  // The reciprocals go along in z and w, so a shader can multiply instead of dividing.
  extents.z = 1 / extents.x;
  extents.w = 1 / extents.y;
  ShaderGlobals().SetVector(kFrontierParamsId, extents);
  ShaderGlobals().SetTexture(kFrontierTexId, renderTex);
  co_yield info;

  // Made once and kept, so a later generation reuses it.
  if (!material) {
    if (!levelFrontierShader) Fail("the clouds need their shader");
    material = Material::Create(levelFrontierShader);
  }
  buffer.Clear();
  co_yield info;

  // The map's vertexes still have a red of 0 here. Were the triangles picked before this first
  // drawing, none would be kept.
  Render();
  UpdateTriangles();
  co_yield info;

  for (const Ref<LevelNode>& level : campaign->levels) {
    if (const Shared<AnimatedState> cloud = LevelVisuals::CloudStateOf(level))
      SubscribeToState(cloud->anim->state);
    if (level->behindFrontier) SubscribeToState(level->behindFrontier->anim->state);
    if (level->played) SubscribeToState(level->played->anim->state);
  }
  co_yield info;
}

// The mesh goes back to the pool it came from, while the texture is destroyed because this class
// created it. Clearing both handles makes a later Render return at once.
void CampaignFog::OnCampaignDestroy(Campaign& campaign) {
  if (campaign.meshPool) campaign.meshPool->ReturnMesh(mesh);
  mesh = {};
  if (renderTex) Destroy(renderTex);
  renderTex = {};
}

void CampaignFog::Render() {
  if (!mesh || !renderTex || !material) return;
  buffer.Clear();
  buffer.SetTarget(renderTex);
  buffer.SetProjection(Ortho(-extents.x, extents.x, -extents.y, extents.y, -10, 10));
  buffer.ClearTarget(Color(0, 0, 0, 0));
  float sum = 0;
  for (size_t v = 0; v < colors.size(); ++v) {
    // Red is the cloud left over: two values of 0.25 give 0.75 * 255, cut to 191.
    const float f = Clamp01(1 - (Cloud(indexes[v].x) + Cloud(indexes[v].y)) / 2);
    colors[v].r = static_cast<std::uint8_t>(f * 255);
    sum += f;
  }
  // The colours must reach the mesh before the buffer executes, or the drawing would show the
  // previous state.
  mesh->SetColors(colors);
  buffer.DrawMesh(mesh, TranslationMatrix(Vec3(0, 0, -1)), material);
  // The sum runs over the vertexes of map and discs alike, so it shifts as the clouds come and go.
  ShaderGlobals().SetFloat(kCloudOffsetId, sum);
  buffer.Execute();
  ++renders;
}

void CampaignFog::UpdateTriangles() {
  if (!graphic || !campaignTriangles) return;
  graphic->tris.clear();
  // This is the map's own triangle list and not `tris`, which also holds the discs; the graphic
  // has no vertexes for those.
  const auto& all = campaignTriangles->tris;
  for (size_t t = 0; t + 2 < all.size(); t += 3) {
    if (colors.at(all[t]).r != 0 || colors.at(all[t + 1]).r != 0 || colors.at(all[t + 2]).r != 0) {
      graphic->tris.insert(graphic->tris.end(), {all[t], all[t + 1], all[t + 2]});
    }
  }
  graphic->SetAllDirty();
}

void CampaignFog::SubscribeToState(const Shared<AgentState>& state) {
  if (!state) return;
  // An animation already under way has sent its start before anyone listened, so it is counted
  // here; otherwise its stop would take the count one too low.
  if (state->IsActive()) ++stateCount;
  state->OnChange.Add(this, &CampaignFog::StateChange);
}

void CampaignFog::StateChange(bool running) {
  if (running) {
    ++stateCount;
    if (!IsEnabled()) {
      UpdateTriangles();
      SetEnabled(true);
    }
    return;
  }
  // Of two overlapping animations the first to stop leaves the count at 1 and changes nothing. The
  // second brings it to 0, and the final drawing catches the end values before the triangles are
  // chosen from them.
  if (--stateCount <= 0) {
    SetEnabled(false);
    Render();
    UpdateTriangles();
  }
}

}  // namespace skerwind
