/*
 * Plants grass and trees when an island is first entered. `OnIslandFirstEnter` gathers the level's
 * definitions, the campaign year and the ground measures and hands them to `Plant`, which drops
 * the kinds that do not grow in that month and runs `ForestDef::PlantForest` for grass over all
 * mesh vertices, then for trees over the unreached ones. Both plantings gather under one temporary
 * object, which is harvested for merging before it is destroyed.
 */
#include "game/islandgen/forest/forest_planter.h"

#include "engine/core/lifetime.h"
#include "engine/core/scene_object.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state_object_references.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/space/island_ground.h"
#include "game/islandgen/space/vavuv_opace.h"
#include "game/navigation/mesh/navigation_manager.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/profile/records/campaign_save.h"
#include "game/render/sprites/sprite_merger.h"

namespace skerwind {

DECLARE(ForestPlanter) { declare.StoredAs("Vavuvo.DarovAzizudu.Forestry.ForestPlanter"); }

void ForestPlanter::KeepAllowed(std::vector<Ref<ForestDef>>& definitions, Year year) {
  // Backwards, so that an erase shifts only entries already checked. Empty references go too.
  for (size_t i = definitions.size(); i-- > 0;) {
    if (!definitions[i] || !definitions[i]->GetAllowed(year)) {
      definitions.erase(definitions.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

Routine<GenInfo> ForestPlanter::OnIslandFirstEnter(Ref<Island> island) {
  const Ref<NavigationManager> manager = island->navManager;
  if (!manager || !manager->navigationMesh) {
    // Nothing to plant on, but the island's entry still hears that the planter is done.
    co_yield {"ForestPlanter"};
    co_return;
  }
  // Without a level node the year stays the first and both lists stay empty, so `Plant` stamps
  // nothing.
  Year year = CampaignSave::kFirstYear;
  std::vector<Ref<ForestDef>> grass;
  std::vector<Ref<ForestDef>> forest;
  if (const Ref<LevelNode> node = island->levelNode) {
    if (const auto& state = node->LevelStateRecord()) {
      LevelStateObjectReferences::GetReferencedObjects(*state, LevelObjectReference::Key::Grass,
                                                       grass);
      LevelStateObjectReferences::GetReferencedObjects(*state, LevelObjectReference::Key::Forest,
                                                       forest);
    }
    const Ref<Campaign> campaign = node->GetCampaign();
    if (campaign && campaign->CampaignSave()) year = campaign->CampaignSave()->Year2();
  }
  // Ground that already has a coverage function is kept.
  if (!ground.coverage && island->vavuvOpace) {
    ground = MakeForestGround(island->vavuvOpace, island->village);
  }
  // Copied, because `Plant` consumes its list while the manager keeps its own.
  std::vector<const Vert*> unreached = manager->undreachedVerts;
  co_await Plant(manager->navigationMesh, std::move(unreached), std::move(grass), std::move(forest),
                 year);
}

Routine<GenInfo> ForestPlanter::Plant(Ref<NavigationMesh> mesh, std::vector<const Vert*> unreached,
                                      std::vector<Ref<ForestDef>> grass,
                                      std::vector<Ref<ForestDef>> forest, Year year) {
  const auto temp = SceneObject::Create("temp", transform);
  if (!mesh->verts.empty()) {
    KeepAllowed(grass, year);
    std::vector<const Vert*> all(mesh->verts.begin(), mesh->verts.end());
    auto planting = ForestDef::PlantForest(std::move(all), temp->transform, grass, ground);
    while (planting.Step()) co_yield {"Planting grass"};
  }
  if (!unreached.empty()) {
    // Filtering may leave no definition; `PlantForest` then ends without a step.
    KeepAllowed(forest, year);
    auto planting = ForestDef::PlantForest(std::move(unreached), temp->transform, forest, ground);
    while (planting.Step()) co_yield {"Planting trees"};
  }
  // The harvest works on the plants under `temp`, so it must come before the `Destroy`.
  if (const Ref<SpriteMerger> merger = GetComponentInChildren<SpriteMerger>(Inactive::Include)) {
    merger->HarvestChildren(temp->transform, SpriteMerger::Mode::none);
  }
  Destroy(temp);
  // Both ways through the planter end on this same step, even when nothing was planted.
  co_yield {"ForestPlanter"};
}

}  // namespace skerwind
