#pragma once

#include <memory>
#include <vector>

#include "engine/gfx/texture.h"
#include "engine/math/bounds.h"
#include "game/campaign/campaign.h"
#include "game/gameflow/island/island_hooks.h"

namespace skerwind {

class Fake3dTex;
class CampaignSave;

/// A campaign's paint: one grid of colours over all its islands, each island owning a box of it,
/// kept in the campaign's save. Green is soot and blue each island's base mark.
class PaintAtlas : public CampaignComponent,
                   public Campaign::ICampaignCreator,
                   public Campaign::ICampaignGenerator {
 public:
  REFLECT(PaintAtlas, CampaignComponent);

  PaintAtlas();
  ~PaintAtlas() override;

  Routine<> OnCampaigCreation(Ref<Campaign> campaign,
                              std::shared_ptr<ProtoCampaign> protoCampaign) override;
  Routine<GenInfo> OnCampaignGeneration(Ref<Campaign> campaign) override;

  /// Over every level of the save: the widest rectangle's end, the tallest island + 2, the
  /// deepest rectangle's end.
  static Vec3 GetDimensions(const CampaignSave& save);
  Vec3 GetDimensions() const;
  /// Makes the save's texture, opaque black, for a new campaign.
  void CreateTexture(CampaignSave& save);
  /// Wraps the save's texture and publishes it.
  void Wrap(CampaignSave& save);

  void SavePixels();
  void LoadPixels();

  Ref<PixelTexture> tex;
  std::unique_ptr<Fake3dTex> tex3d;
  std::vector<Color32> cachedPixels;
};

/// Maps world boxes on its island onto the island's box of the campaign's paint, and keeps the
/// paint of a visit apart so that a restart takes it back.
class Painter : public IslandComponent,
                public IIslandProcessor,
                public IIslandEnter,
                public IIslandReset,
                public IIslandDestroy {
 public:
  REFLECT(Painter, IslandComponent);

  enum class Colors { Blood, Soot };
  static constexpr Color bloodColor{1, 0, 0, 0};
  static constexpr Color sootColor{0, 1, 0, 0};
  static constexpr Color baseMark{0, 0, 0.2f, 0};

  Routine<GenInfo> OnIslandProcess(Ref<Island> island, const SavedWave& savedWave) override;
  Routine<GenInfo> OnIslandEnter(Ref<Island> island) override;
  Routine<GenInfo> OnIslandReset(Ref<Island> island) override;
  void OnIslandDestroy(Ref<Island> island) override;

  /// Adds `color` over the cells the world box covers, each by its share, and uploads.
  void Paint(const Bounds& coverBounds, Color color);
  /// Blood is drawn as decals, so this leaves the paint alone.
  void PaintBlood(Vec3 pos) {}
  void DebugPaint();

  /// Places the island's box: `islandSize` cells wide, `rect` its corner in the paint.
  void Place(Vec3 size, Vec2Int rect, int volumeHeight);

  Bounds bounds;
  Vec3 centerOffset{0};
  Vec3Int spriteOffset{0};
  Vec3Int islandSize{0};
  /// The paint it works on; else its island's campaign's.
  Ref<PaintAtlas> atlas;

 private:
  Ref<PaintAtlas> Atlas();
  /// Whether any soot lies in the island's box, or in the cells round it that the land's blend
  /// reaches at the box's edge.
  bool HoldsSoot();
};

}  // namespace skerwind
