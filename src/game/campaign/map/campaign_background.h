#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/canvas/graphics/vertex_list.h"
#include "game/campaign/campaign.h"

namespace skerwind {

class CampaignTriangles;
class LineFrontier;
class UIVertexListGraphic;

/// The ground of the campaign map, in two regions split exactly along the main frontier line: the
/// overrun side and the side ahead. Whole triangles of the map's mesh go to their side; those that
/// the frontier cuts give way to thin strips stitched to the line itself, whose vertices follow the
/// frontier as it moves. Only the ground about revealed levels is drawn. A third graphic takes on
/// the frontier's emphasis as a tint. Past the mesh's outermost columns the sea runs on in a skirt
/// as wide as any view, so that a view widened by the header at the campaign's end, a phone's or a
/// wide window's, ends in the map's own ground.
class CampaignBackground : public CampaignComponent, public Campaign::ICampaignGenerator {
 public:
  REFLECT(CampaignBackground, CampaignComponent);

  void OnCreate() override { SetEnabled(false); }
  /// Once after each change of the frontier's row or of a level's clouds.
  void LateUpdate() override;

  Routine<GenInfo> OnCampaignGeneration(Ref<Campaign> campaign) override;
  void UpdateTriangles();
  void SetAllDirty();
  void OnCloudChange(bool) { SetEnabled(true); }

  std::vector<Ref<UIVertexListGraphic>> graphics0;  ///< Behind the frontier.
  std::vector<Ref<UIVertexListGraphic>> graphics1;  ///< Ahead of it.
  Ref<UIVertexListGraphic> colorGraphic;
  Color color0 = kBlack;
  Color color1 = kRed;

  std::shared_ptr<std::vector<CanvasVertex>> verts0 = std::make_shared<std::vector<CanvasVertex>>();
  std::vector<int> tris0;
  std::vector<int> tris1;
  int lastDepth = -99;
  /// A triangle of the skirt, with the depth and the two levels of the column's edge that it
  /// continues: it shows once either of them is revealed, as a triangle of the map does.
  struct SkirtTriangle {
    int a = 0, b = 0, c = 0;
    int frontierDepth = 0;
    std::array<int, 2> levels{};
  };
  std::vector<SkirtTriangle> skirt;
  /// How far the skirt reaches past the mesh, in map units.
  static constexpr float skirtReach = 1000;
  Ref<CampaignTriangles> campaignTriangles;
  Ref<LineFrontier> lineFrontier;

 private:
  void MoveFrontier(float x);
  /// Appends the skirt's vertexes to `verts0`, after the frontier's.
  void AddSkirt();
};

}  // namespace skerwind
