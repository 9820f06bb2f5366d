#pragma once

#include <memory>
#include <vector>

#include "engine/gfx/command_buffer.h"
#include "engine/gfx/image.h"
#include "engine/gfx/material.h"
#include "engine/gfx/render_texture.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "engine/math/rect.h"
#include "game/campaign/campaign.h"
#include "game/foundation/access/child_component.h"

namespace skerwind {

class Island;
class LevelState;

/// The campaign's level atlas: one picture of every island, seen from straight above, which the
/// level nodes on the map show. A new campaign lays out a square cell for each level and makes the
/// blank atlas, which is kept with the save; each build of an island draws it into its cell.
class LevelSpriteBaker : public ChildComponent<Campaign>,
                         public Campaign::ICampaignCreator,
                         public Campaign::ICampaignGenerator {
 public:
  REFLECT(LevelSpriteBaker, Component);

  /// The atlas is this many layout units high.
  static constexpr int kAtlasUnits = 128;
  /// A bake draws at this many times the size of the picture and reduces it.
  static constexpr int aa = 8;
  /// Of a cell before any bake: red and wholly transparent.
  static constexpr Color32 kBlank{255, 0, 0, 0};

  struct Layout {
    std::vector<Rect> cells;  ///< In units, one for each level in the order given.
    float width = 0;          ///< The right edge of the last column, in units.
  };
  /// Narrow islands first, equal widths by index; a column is filled up to `kAtlasUnits` with a
  /// gap of a unit above and to the right of every cell.
  static Layout LayOut(const std::vector<int>& widths, const std::vector<int>& indexes);
  /// In pixels, for a layout `units` wide.
  static Vec2Int AtlasSize(float units, int pixelsPerWidth);
  /// The side of the square picture that a bake makes: the next power of two of 13 units.
  static int WorkingSize(int pixelsPerWidth);
  /// Where a cell of `width` by `height` pixels is read from the picture: its middle.
  static Rect SourceRect(int workingSize, int width, int height);

  Routine<> OnCampaigCreation(Ref<Campaign> campaign,
                              std::shared_ptr<ProtoCampaign> protoCampaign) override;
  Routine<GenInfo> OnCampaignGeneration(Ref<Campaign> campaign) override;

  /// Draws the island and writes its cell, one of three steps at each advance: recording, drawing
  /// and reading back.
  Routine<> BakeSprite(Ref<Island> island);
  /// A new sprite over the level's cell, every call.
  Ref<Sprite> GetSprite(const LevelState& level);

  /// Lets the rendering resources go with everything else when the world is reset.
  static void ForgetShared() { shared.reset(); }

  Ref<PixelTexture> atlas;
  int pixelsPerWidth = 3;
  Color clearColor{0, 0, 0, 0};
  Ref<Material> shader;

 private:
  /// Made by the first campaign of the process and kept for its lifetime.
  struct Resources {
    CommandBuffer buffer;
    Ref<Material> grassMaterial;
    Ref<Material> cliffMaterial;
    Image smallerTex;
    Ref<RenderTexture> targetTex;
  };
  static inline std::unique_ptr<Resources> shared;

  Ref<PixelTexture> FetchAtlas() const;
};

}  // namespace skerwind
