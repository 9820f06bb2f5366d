/*
 * Takes the frontier's covered area and depth target from the campaign during its generation, and
 * separately builds one textured quad whose four vertices share one depth vector.
 */
#include "game/render/frontier/frontier.h"

#include "engine/gfx/texture.h"
#include "game/profile/records/campaign_save.h"

namespace skerwind {

DECLARE(Frontier) { FIELDS(extents); }
DECLARE(FrontierGraphic) { FIELDS(_uvRect, _drawRect, _frontierDepthVector, _mainTex); }

namespace {

constexpr float kAboveMap = 2;

}  // namespace

Routine<GenInfo> Frontier::OnCampaignGeneration(Ref<Campaign> campaign) {
  // Only y is derived here; x keeps its content value. A map whose top is at 10 gives 12, so the
  // rectangle runs from -12 to 12.
  extents.y = campaign->rect.YMax() + kAboveMap;
  totalRect = Rect(-extents, extents * 2.0f);
  SetEnabled(true);
  _currentDepthTarget = campaign->CampaignSave()->vikingFrontierPosition;
  co_yield GenInfo("Frontier");
}

void FrontierGraphic::UpdateMaterial() {
  Graphic::UpdateMaterial();
  if (_mainTex) renderer.texture = _mainTex;
}

void FrontierGraphic::FillMesh(VertexList& vertices) {
  const Vec2 min = _drawRect.Min();
  const Vec2 max = _drawRect.Max();
  const Vec2 uvMin = _uvRect.Min();
  const Vec2 uvMax = _uvRect.Max();
  // Corners go round the rectangle from the top right, so triangles 0 1 2 and 2 3 0 share its
  // diagonal.
  for (const Vec2& t : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
    CanvasVertex vertex;
    vertex.position = Vec3(min + t * (max - min), 0);
    vertex.uv0 = uvMin + t * (uvMax - uvMin);
    vertex.color = Color32(255, 255, 255, 255);
    vertex.tangent = _frontierDepthVector;
    vertices.AddVertex(vertex);
  }
  vertices.AddTriangle(0, 1, 2);
  vertices.AddTriangle(2, 3, 0);
}

}  // namespace skerwind
