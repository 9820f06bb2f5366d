#pragma once

#include <memory>
#include <vector>

#include "engine/gfx/command_buffer.h"
#include "game/campaign/campaign.h"

namespace skerwind {

class AgentState;
class CampaignTriangles;
class UIVertexListGraphic;

/// The clouds over the campaign map. A small texture, bound for every shader as "_FrontierTex",
/// holds in red how clouded each place is: the map's mesh and a disc about each level, drawn with
/// each level's cloud value. A canvas graphic covers the triangles that touch a clouded level, and
/// its material reads the texture. The texture is drawn again every frame while a level's cloud,
/// frontier or played state animates, and once more as the last of them ends.
class CampaignFog : public CampaignComponent,
                    public Campaign::ICampaignGenerator,
                    public Campaign::ICampaignDestroy {
 public:
  REFLECT(CampaignFog, CampaignComponent);

  static constexpr int segments = 6;
  static constexpr int kTextureHeight = 32;

  void OnCreate() override { SetEnabled(false); }
  void Update() override { Render(); }

  Routine<GenInfo> OnCampaignGeneration(Ref<Campaign> campaign) override;
  void OnCampaignDestroy(Campaign& campaign) override;

  /// Draws the cloud texture.
  void Render();
  /// Gives the graphic the triangles that touch a clouded level.
  void UpdateTriangles();
  void SubscribeToState(const Shared<AgentState>& state);
  void StateChange(bool running);

  Ref<Shader> levelFrontierShader;
  Ref<UIVertexListGraphic> graphic;
  Ref<RenderTexture> renderTex;
  Vec4 extents{};  ///< Half the width and the height the texture covers, and their inverses.
  Ref<CampaignTriangles> campaignTriangles;
  Ref<Mesh> mesh;
  std::vector<Vec2Int> indexes;  ///< The two levels whose clouds each mesh vertex takes.
  std::vector<Color32> colors;
  int stateCount = 0;  ///< Level animations running now.
  int renders = 0;     ///< Since the build, for the lab.

 private:
  float Cloud(int level) const;

  inline static CommandBuffer buffer;
  inline static Ref<Material> material;
  inline static std::vector<Vec3> verts;
  inline static std::vector<int> tris;
};

}  // namespace skerwind
