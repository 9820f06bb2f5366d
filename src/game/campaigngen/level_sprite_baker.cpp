/*
 * Packs a square cell for each level into one atlas and later renders each island from above into
 * its cell. Creation stores the cells in the level records and the blank atlas in the save;
 * generation picks that atlas up again and makes the rendering resources, which a bake needs.
 * Those resources are static and shared by all bakers, while the atlas belongs to the campaign.
 * Sprites are cut from the atlas by the same stored cells.
 */
#include "game/campaigngen/level_sprite_baker.h"

#include <algorithm>
#include <numeric>

#include "engine/core/clone.h"
#include "engine/core/world.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/pipeline/mesh_merger2.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/saved_texture.h"

namespace skerwind {

DECLARE(LevelSpriteBaker) { FIELDS(pixelsPerWidth, clearColor, shader); }

namespace {

/// The widest island and its gap fit in the picture with room round it.
constexpr int kWorkingUnits = 13;
// Half the depth of the bake's view: geometry more than this far above or below the origin is
// clipped.
constexpr float kDepthReach = 20;
constexpr float kSpritePixelsPerUnitFactor = 10;
constexpr std::string_view kCliffKeyword = "_CLIFF_ON";

const RegisterSystem kForgetShared(Phase::Reset, [] { LevelSpriteBaker::ForgetShared(); });

Rect InPixels(const Rect& cell, int pixelsPerWidth) {
  const auto scale = static_cast<float>(pixelsPerWidth);
  return {cell.x * scale, cell.y * scale, cell.width * scale, cell.height * scale};
}

}  // namespace

LevelSpriteBaker::Layout LevelSpriteBaker::LayOut(const std::vector<int>& widths,
                                                  const std::vector<int>& indexes) {
  std::vector<size_t> order(widths.size());
  std::iota(order.begin(), order.end(), size_t{0});
  const auto key = [&](size_t i) {
    // The index only breaks ties between equal widths, as long as it stays below 10000: width 4
    // with index 12 gives 4.0012.
    return static_cast<float>(widths[i]) + static_cast<float>(indexes[i]) * 0.0001f;
  };
  std::ranges::stable_sort(order, [&](size_t a, size_t b) { return key(a) < key(b); });

  Layout layout;
  layout.cells.resize(widths.size());
  Rect column(0, 0, 0, 0);
  for (const size_t i : order) {
    const auto s = static_cast<float>(widths[i] + 1);
    // Starts a new column at the right edge of the full one. Width 4 makes cells of 5 units, 6
    // apart: 21 of them fill 126 units, and the next would end at 131, past 128.
    if (column.height + s > kAtlasUnits) column = Rect(column.XMax(), 0, 0, 0);
    const Rect cell(column.x, column.YMax(), s, s);
    // Stored under the level's place in the input, not its place in the sorted order, so callers
    // can match cells to levels by position.
    layout.cells[i] = cell;
    const Vec2 corner = glm::max(column.Max(), cell.Max() + Vec2(1));
    column.SetXMax(corner.x);
    column.SetYMax(corner.y);
  }
  layout.width = column.XMax();
  return layout;
}

Vec2Int LevelSpriteBaker::AtlasSize(float units, int pixelsPerWidth) {
  // Only the width is rounded up, and in units before scaling: 30 units at 3 pixels each give 32 *
  // 3 = 96 pixels by 128 * 3 = 384.
  return {NextPowerOfTwo(static_cast<int>(units)) * pixelsPerWidth, kAtlasUnits * pixelsPerWidth};
}

int LevelSpriteBaker::WorkingSize(int pixelsPerWidth) {
  // At 3 pixels per unit, 39 pixels are rounded up to 64.
  return NextPowerOfTwo(pixelsPerWidth * kWorkingUnits);
}

Rect LevelSpriteBaker::SourceRect(int workingSize, int width, int height) {
  return {static_cast<float>(workingSize - width) * 0.5f,
          static_cast<float>(workingSize - height) * 0.5f, static_cast<float>(width),
          static_cast<float>(height)};
}

Routine<> LevelSpriteBaker::OnCampaigCreation(Ref<Campaign> campaign,
                                              std::shared_ptr<ProtoCampaign>) {
  CampaignSave& save = *campaign->CampaignSave();
  std::vector<int> widths, indexes;
  for (const Shared<LevelState>& level : save.levelStates) {
    widths.push_back(level->width);
    indexes.push_back(level->index);
  }
  const Layout layout = LayOut(widths, indexes);
  for (size_t i = 0; i < layout.cells.size(); ++i) {
    save.levelStates[i]->SetSpriteRect(layout.cells[i]);
  }
  const Vec2Int size = AtlasSize(layout.width, pixelsPerWidth);
  save.levelAtlas = std::make_shared<SavedTexture>(size.x, size.y);
  atlas = save.levelAtlas->Tex();
  atlas->Fill(kBlank);
  co_yield {};
}

Routine<GenInfo> LevelSpriteBaker::OnCampaignGeneration(Ref<Campaign> campaign) {
  campaign->levelSpriteBaker = this;
  atlas = FetchAtlas();
  // Made once, so the picture size follows the pixelsPerWidth of the baker that gets here first.
  if (!shared) {
    shared = std::make_unique<Resources>();
    if (shader) {
      shared->grassMaterial = Instantiate(shader);
      shared->cliffMaterial = Instantiate(shader);
      shared->cliffMaterial->SetKeyword(kCliffKeyword);
    }
    const int n = WorkingSize(pixelsPerWidth);
    shared->smallerTex = Image(n, n);
    shared->targetTex = RenderTexture::Create(n * aa, n * aa, DepthBuffer::WithStencil);
  }
  co_yield {"LevelSpriteBaker", GenInfo::Mode::interruptable};
}

// Needs the resources from OnCampaignGeneration. The command buffer is shared and emptied only in
// the last step, so one bake has to finish before another starts recording.
Routine<> LevelSpriteBaker::BakeSprite(Ref<Island> island) {
  LevelState& level = *island->levelNode->LevelStateRecord();
  const Rect cell = InPixels(level.SpriteRect(), pixelsPerWidth);
  const int w = static_cast<int>(cell.width);
  const int h = static_cast<int>(cell.height);
  const int workingSize = shared->smallerTex.width;
  const Rect source = SourceRect(workingSize, w, h);
  // Whole-number division: 64 pixels at 3 per unit give 64 / 6 = 10, a view 20 units across.
  const auto o = static_cast<float>(workingSize / (2 * pixelsPerWidth));

  // Straight down onto the origin of the island's meshes, 2o units across.
  CommandBuffer& buffer = shared->buffer;
  buffer.SetTarget(shared->targetTex);
  buffer.SetProjection(Ortho(-o, o, -o, o, -kDepthReach, kDepthReach));
  buffer.SetView(RotationMatrix(Inverse(FromEuler(90, 0, 0))));
  buffer.ClearTarget(clearColor);
  if (const Ref<IslandMeshes> meshes =
          island->GetComponentInChildren<IslandMeshes>(Inactive::Include)) {
    const Mat4 identity(1);
    if (meshes->grassMesh && meshes->grassMesh->mesh) {
      buffer.DrawMesh(meshes->grassMesh->mesh, identity, shared->grassMaterial);
    }
    if (meshes->cliffMesh && meshes->cliffMesh->mesh) {
      buffer.DrawMesh(meshes->cliffMesh->mesh, identity, shared->cliffMaterial);
    }
  }
  co_yield {};

  buffer.Execute();
  co_yield {};

  // Brings the picture back from aa times its size to the working size, for example from 512 to 64
  // pixels a side, which smooths the edges.
  shared->smallerTex = shared->targetTex->Read().Reduced(aa);
  Image picture(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The corner is truncated to whole pixels: a 15-pixel cell in a 64-pixel picture starts at
      // 24.5 and is read from 24.
      picture.At(x, y) =
          shared->smallerTex.At(static_cast<int>(source.x) + x, static_cast<int>(source.y) + y);
    }
  }
  if (!atlas) atlas = FetchAtlas();
  atlas->Paste(picture, static_cast<int>(cell.x), static_cast<int>(cell.y));
  buffer.Clear();
  level.hasSprite = true;
  co_yield {};
}

Ref<Sprite> LevelSpriteBaker::GetSprite(const LevelState& level) {
  if (!atlas) atlas = FetchAtlas();
  // At 3 pixels per layout unit the sprite has 30 pixels per world unit, so a 15-pixel cell shows
  // half a unit wide, centred on its pivot.
  return Sprite::Create(atlas, InPixels(level.SpriteRect(), pixelsPerWidth), Vec2(0.5f),
                        static_cast<float>(pixelsPerWidth) * kSpritePixelsPerUnitFactor);
}

Ref<PixelTexture> LevelSpriteBaker::FetchAtlas() const {
  const Ref<Campaign> campaign = Manager();
  const std::shared_ptr<CampaignSave>& save = campaign ? campaign->CampaignSave() : nullptr;
  return save && save->levelAtlas ? save->levelAtlas->Tex() : Ref<PixelTexture>();
}

}  // namespace skerwind
