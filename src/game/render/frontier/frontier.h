#pragma once

#include "engine/canvas/graphics/graphic.h"
#include "game/campaign/campaign.h"

namespace skerwind {

/// Sizes the map area that the raiders' frontier covers, and records the frontier position to
/// show, each time a campaign is loaded.
class Frontier : public CampaignComponent, public Campaign::ICampaignGenerator {
 public:
  REFLECT(Frontier, CampaignComponent);

  void OnCreate() override { SetEnabled(false); }
  Routine<GenInfo> OnCampaignGeneration(Ref<Campaign> campaign) override;

  int currentDepthTarget() const { return _currentDepthTarget; }
  void SetCurrentDepthTarget(int value) { _currentDepthTarget = value; }

  Vec2 extents{};  ///< Half the covered area: x from content, y from the map.
  Rect totalRect;  ///< Centred on the map's origin.

 private:
  int _currentDepthTarget = 0;
};

/// One textured rectangle on the canvas whose vertices carry a frontier-depth vector, in their
/// tangents, for its shader.
class FrontierGraphic : public Graphic {
 public:
  REFLECT(FrontierGraphic, Graphic);

  const Rect& uvRect() const { return _uvRect; }
  void SetUvRect(const Rect& value) { ChangeVertices(_uvRect, value); }
  const Rect& drawRect() const { return _drawRect; }
  void SetDrawRect(const Rect& value) { ChangeVertices(_drawRect, value); }
  Vec4 frontierDepthVector() const { return _frontierDepthVector; }
  void SetFrontierDepthVector(Vec4 value) { ChangeVertices(_frontierDepthVector, value); }
  Ref<Texture> mainTex() const { return _mainTex; }
  void SetMainTex(Ref<Texture> value) {
    _mainTex = value;
    SetMaterialDirty();
  }

 protected:
  void FillMesh(VertexList& vertices) override;
  void UpdateMaterial() override;
  Ref<Texture> MainTexture() const override { return _mainTex; }

 private:
  Rect _uvRect{0, 0, 1, 1};
  Rect _drawRect{-100, -100, 100, 100};  ///< In the graphic's own space.
  Vec4 _frontierDepthVector{};
  Ref<Texture> _mainTex;
};

}  // namespace skerwind
