/*
 * Keeps the paint on a campaign's islands in one volume of cells, stored as a flat texture in the
 * save. The atlas owns that volume and a copy of its pixels; a painter maps its island's box into
 * it and adds colour there. The atlas must be wrapped before an island is processed, since
 * painting without a volume does nothing. Entry copies the pixels and a reset puts them back. The
 * green channel stands for soot, and a global keyword tells the land when there is none to read.
 */
#include "game/render/island/painter.h"

#include "engine/gfx/shader_globals.h"
#include "engine/math/random.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/foundation/meshes/fake_3d_tex.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_manager.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/saved_texture.h"

namespace skerwind {

DECLARE(PaintAtlas) {}
DECLARE(Painter) { FIELDS(atlas); }

PaintAtlas::PaintAtlas() = default;
// The unique_ptr in tex3d needs the complete Fake3dTex where this is defined, which the include
// above provides.
PaintAtlas::~PaintAtlas() = default;

Vec3 PaintAtlas::GetDimensions(const CampaignSave& save) {
  int x = 0, y = 0, z = 0;
  for (const auto& level : save.levelStates) {
    if (!level) continue;
    x = std::max(x, level->RectMaxX());
    y = std::max(y, static_cast<int>(level->height));
    z = std::max(z, level->RectMaxY());
  }
  // The furthest corner of any level, and two cells more than the tallest. Levels reaching x 40
  // and 60 with heights 5 and 7 give 60 and 9. A save without levels gives 0, 2, 0.
  return Vec3(x, y + 2, z);
}

Vec3 PaintAtlas::GetDimensions() const {
  const Ref<Campaign> campaign = GetCampaign();
  return campaign && campaign->CampaignSave() ? GetDimensions(*campaign->CampaignSave()) : Vec3(0);
}

void PaintAtlas::CreateTexture(CampaignSave& save) {
  const Vec3Int cells = Vec3Int(GetDimensions(save));
  // Width has room for the x cells of every layer side by side: 60 by 9 by 50 cells make 540 by
  // 50, rounded up to 1024 by 64. The floor of 1 covers a save without levels.
  const int width = NextPowerOfTwo(std::max(1, cells.x * cells.y));
  const int height = NextPowerOfTwo(std::max(1, cells.z));
  save.paintAtlas = std::make_shared<SavedTexture>(width, height);
  tex = save.paintAtlas->Tex();
  tex->Fill(Color32(0, 0, 0, 255));
}

void PaintAtlas::Wrap(CampaignSave& save) {
  // Uses the texture already held, then the saved one, and makes a new one only when both are
  // missing, so paint from an earlier session is kept.
  if (!tex && save.paintAtlas) tex = save.paintAtlas->Tex();
  if (!tex) CreateTexture(save);
  const Vec3 cells = GetDimensions(save);
  tex3d = std::make_unique<Fake3dTex>(cells, tex);
  tex3d->SampleLinearly();
  tex3d->SetShaderVariables("_PaintTex", "_PaintTexVolume", "_PaintTexSize");
  // Matches the volume's size, so LoadPixels would accept it even before a save. SavePixels
  // therefore has to run first, as Painter does on entry.
  cachedPixels.assign(tex3d->pixels.size(), Color32(0, 0, 0, 0));
}

Routine<> PaintAtlas::OnCampaigCreation(Ref<Campaign> campaign, std::shared_ptr<ProtoCampaign>) {
  const std::shared_ptr<CampaignSave>& save = campaign->CampaignSave();
  if (!save) co_return;
  co_yield {};
  CreateTexture(*save);
  co_yield {};
  co_yield {};
}

Routine<GenInfo> PaintAtlas::OnCampaignGeneration(Ref<Campaign> campaign) {
  if (const std::shared_ptr<CampaignSave>& save = campaign->CampaignSave()) Wrap(*save);
  co_yield {"PaintAtlas"};
}

void PaintAtlas::SavePixels() {
  if (tex3d) cachedPixels = tex3d->pixels;
}

void PaintAtlas::LoadPixels() {
  // The copy covers the whole volume, not one island's box, so a size that differs means it
  // belongs to another volume.
  if (!tex3d || cachedPixels.size() != tex3d->pixels.size()) return;
  tex3d->pixels = cachedPixels;
  tex3d->ApplyPixels();
}

namespace {

/// While no soot lies on the island, the land leaves its paint unread.
constexpr std::string_view kNoSootKeyword = "_NO_SOOT";

}  // namespace

Ref<PaintAtlas> Painter::Atlas() {
  if (atlas) return atlas;
  const Ref<Island> owner = island();
  if (owner && owner->levelNode) {
    if (const Ref<Campaign> campaign = owner->levelNode->GetComponentInParent<Campaign>()) {
      // Kept once found. A failed search is not remembered, so a later call tries again.
      atlas = campaign->sceneObject->GetComponentInChildren<PaintAtlas>(Inactive::Include);
    }
  }
  return atlas;
}

void Painter::Place(Vec3 size, Vec2Int rect, int volumeHeight) {
  islandSize = RoundToInt(size);
  const Vec3 domain(islandSize.x, volumeHeight, islandSize.z);
  // Runs from -0.5 to the size plus 0.5, so an island 10 wide takes cells 0 to 10, eleven in all.
  // The offset puts its middle at 5.5, the centre of those cells, and raises its ground by one
  // layer.
  bounds = Bounds(domain / 2.0f, domain + Vec3(1));
  centerOffset = Vec3((domain.x + 1) * 0.5f, 1, (domain.z + 1) * 0.5f);
  spriteOffset = Vec3Int(rect.x, 0, rect.y);
  // The cover is wide enough to take in the whole box at full weight. Paint reads the bounds and
  // both offsets, so they have to be set before this.
  Paint(Bounds(Vec3(0), domain * 2.0f), baseMark);
}

Routine<GenInfo> Painter::OnIslandProcess(Ref<Island> owner, const SavedWave&) {
  const Ref<PaintAtlas> paint = Atlas();
  Vec2Int rect(0);
  if (owner->levelNode) {
    if (const auto& level = owner->levelNode->LevelStateRecord()) {
      rect = {level->rectMinX, level->rectMinY};
    }
  }
  const int height = paint && paint->tex3d ? paint->tex3d->Size().y : 0;
  Place(owner->size, rect, height);
  co_yield {"Painter"};
}

void Painter::Paint(const Bounds& coverBounds, Color color) {
  const Ref<PaintAtlas> paint = Atlas();
  if (!paint || !paint->tex3d) return;
  Fake3dTex& volume = *paint->tex3d;
  const Vec3Int cells = volume.Size();
  const Vec3 min = coverBounds.Min() + centerOffset, max = coverBounds.Max() + centerOffset;
  const Vec3Int from(std::floor(min.x), std::floor(min.y), std::floor(min.z));
  const Vec3Int to(std::ceil(max.x), std::ceil(max.y), std::ceil(max.z));
  const Vec4 add = color.ToVec4();
  for (int i = from.x; i < to.x; ++i) {
    for (int j = from.y; j < to.y; ++j) {
      for (int k = from.z; k < to.z; ++k) {
        const Vec3 cell(i, j, k);
        if (!bounds.Contains(cell) || j >= cells.y) continue;
        const Vec3 overlap = glm::min(cell + Vec3(1), max) - glm::max(cell, min);
        // The mean of the overlaps along the three axes, not the covered volume: a cell covered
        // half along x and fully along y and z weighs (0.5 + 1 + 1) / 3 = 0.83, and a fully
        // covered one 1.
        const float weight = (overlap.x + overlap.y + overlap.z) / 3;
        const Vec3Int at = Vec3Int(i, j, k) + spriteOffset;
        // The box is the island's own; what reaches past the paint would land on a neighbour.
        if (at.x < 0 || at.z < 0 || at.x >= cells.x || at.z >= cells.z || at.y < 0) continue;
        Color32& texel = volume.pixels[volume.GetIndex(at)];
        // Adds to what is there, so repeated marks build up until the channel is full.
        const auto sum = [&](uint8_t byte, float value) {
          return static_cast<uint8_t>(std::clamp(byte / 255.0f + value * weight, 0.0f, 1.0f) *
                                      255.0f);
        };
        texel = Color32(sum(texel.r, add.x), sum(texel.g, add.y), sum(texel.b, add.z),
                        sum(texel.a, add.w));
      }
    }
  }
  // The loop changes the pixels in memory; one upload after it serves the whole mark.
  volume.ApplyPixels();
  // Painting only ever turns the keyword off. Turning it on takes the full scan of HoldsSoot,
  // which is left to entry and reset.
  if (add.y > 0) GlobalKeywords().Set(kNoSootKeyword, false);
}

bool Painter::HoldsSoot() {
  const Ref<PaintAtlas> paint = Atlas();
  if (!paint || !paint->tex3d) return false;
  const Fake3dTex& volume = *paint->tex3d;
  const Vec3Int cells = volume.Size();
  // The box's cells run from its corner to its size inclusive; one more on each side.
  const Vec3Int from = glm::max(spriteOffset - Vec3Int(1, 0, 1), Vec3Int(0));
  // With an offset of 20 and a size of 10 the scan takes x from 19 to 31, round box cells 20 to
  // 30. The volume is sampled linearly, so a neighbour's soot one cell off can show at the rim.
  const Vec3Int to =
      glm::min(spriteOffset + islandSize + Vec3Int(2, 0, 2), Vec3Int(cells.x, 0, cells.z));
  for (int k = from.z; k < to.z; ++k) {
    for (int j = 0; j < cells.y; ++j) {
      for (int i = from.x; i < to.x; ++i) {
        if (volume.pixels[volume.GetIndex({i, j, k})].g > 0) return true;
      }
    }
  }
  return false;
}

Routine<GenInfo> Painter::OnIslandEnter(Ref<Island>) {
  if (const Ref<PaintAtlas> paint = Atlas()) paint->SavePixels();
  // The sum takes a position measured from the island's middle straight to its cell in the atlas,
  // the same mapping that Paint uses.
  ShaderGlobals().SetVector("_PaintTexOffset", Vec4(centerOffset + Vec3(spriteOffset), 0));
  GlobalKeywords().Set(kNoSootKeyword, !HoldsSoot());
  co_yield {"Painter"};
}

Routine<GenInfo> Painter::OnIslandReset(Ref<Island>) {
  if (const Ref<PaintAtlas> paint = Atlas()) paint->LoadPixels();
  // Has to follow the restore, since the scan reads the pixels just put back.
  GlobalKeywords().Set(kNoSootKeyword, !HoldsSoot());
  co_yield {};
}

// The keyword is global, so it must not outlast the island it was worked out for.
void Painter::OnIslandDestroy(Ref<Island>) { GlobalKeywords().Set(kNoSootKeyword, false); }

void Painter::DebugPaint() {
  // Put back at the end, so that painting for a test does not shift the draws of other code.
  const Random::State saved = Random::GetState();
  const Ref<Island> owner = island();
  const Ref<NavigationMesh> mesh =
      owner && owner->navManager ? owner->navManager->navigationMesh : Ref<NavigationMesh>();
  if (mesh) {
    const int count = static_cast<int>(static_cast<float>(mesh->verts.size()) * 0.9f);
    for (int i = 0; i < count; ++i) {
      // The chance of blood falls along the list: of 100 vertices the first 90 are tried, the
      // first almost surely painted, number 45 half the time, and the last ten never.
      if (Random::Value() > static_cast<float>(i) / static_cast<float>(count)) {
        PaintBlood(mesh->verts[i]->pos);
      }
    }
  }
  Random::SetState(saved);
}

}  // namespace skerwind
