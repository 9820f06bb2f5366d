#include <gmock/gmock.h>

#include "engine/content/scenes.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/serial/serializer.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaigngen/level_sprite_baker.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/modules/module.h"
#include "game/islandgen/modules/oriented_module.h"
#include "game/islandgen/pipeline/mesh_merger2.h"
#include "game/islandgen/solver/saved_wave.h"
#include "game/islandgen/space/island_mesh_colliders.h"
#include "game/islandgen/space/vavuv_opace.h"
#include "game/islandgen/space/voxel_colliders.h"
#include "game/navigation/fields/flow_visualizer.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_manager.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/profile/records/campaign_save.h"
#include "lab/island_check.h"
#include "lab/island_trial.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

class IslandBuilding : public test::EngineTest {
 protected:
  IslandBuilding() { Scenes::Load("Modules"); }
};

TEST_F(IslandBuilding, SmallIslandsStandAndAreEnteredFromTheTemplate) {
  for (const Vec3Int& size : {Vec3Int(6, 1, 6), Vec3Int(8, 2, 8), Vec3Int(7, 3, 7)}) {
    SCOPED_TRACE(size.y);
    lab::IslandTrial trial(
        {.seed = 31, .size = size, .minimumBeach = size.x - 3.0f, .coinTarget = size.x});
    const lab::IslandTrial::Result result = trial.Run();
    const Ref<Island> island = trial.island();
    ASSERT_TRUE(island);
    EXPECT_EQ(island->state, Island::State::Playing);
    EXPECT_TRUE(island->hasBeenEnteredBefore);
    EXPECT_EQ(island->size, Vec3(size));

    // The voxel space holds the island and a margin, and its solid is boxed.
    EXPECT_EQ(island->vavuvOpace->size.x, size.x + 4);
    const auto voxels = island->GetComponentInChildren<VoxelColliders>();
    EXPECT_GT(voxels->colliderCount, 0);
    EXPECT_GT(island->GetComponentInChildren<IslandMeshColliders>()->colliders.size(), 0u);

    // The walkable mesh reaches every spot and there is beach enough to land on.
    EXPECT_GT(island->navMesh()->triCount, 0);
    // The developers' view of that mesh was filled with the build.
    const auto shown = island->GetComponentInChildren<TriFlowVisualizer>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->mesh->VertexCount(), island->navMesh()->vertCount);
    EXPECT_GE(result.beach, size.x - 3.0f);
    // The first entry laid the spots, one at each walkable corner column, and the roads.
    EXPECT_GT(result.spots, 0);
    EXPECT_LE(result.spots, 192);
    int onGrid = 0;
    for (const Vert* vert : island->navMesh()->verts)
      onGrid += NavSpotter::OnGrid(vert->pos, island->size);
    EXPECT_EQ(result.spots, onGrid);

    // Grass and cliffs are merged while building, the water on entry.
    const auto meshes = island->GetComponent<IslandMeshes>();
    EXPECT_GT(meshes->grassMesh->mesh->Triangles().size(), 0u);
    EXPECT_GT(meshes->cliffMesh->mesh->Triangles().size(), 0u);
    for (const auto& presence : island->GetComponentsInChildren<triflow::TriFlowBehaviour>()) {
      EXPECT_TRUE(presence->flowField);
    }
    EXPECT_EQ(island->savedWave, nullptr);
    // The build drew the island into its level's cell of the atlas, red before any bake.
    EXPECT_TRUE(island->levelNode->LevelStateRecord()->hasSprite);
    EXPECT_NE(result.thumbnail.At(4, 4), LevelSpriteBaker::kBlank);
  }
}

TEST_F(IslandBuilding, TheSameSeedBuildsTheSameIsland) {
  const lab::IslandTrial::Level level{
      .seed = 7, .size = {9, 2, 9}, .minimumBeach = 6, .coinTarget = 9};
  uint64_t first = 0;
  {
    lab::IslandTrial trial(level);
    first = trial.Run().digest;
  }
  lab::IslandTrial again(level);
  EXPECT_EQ(again.Run().digest, first);
  // Far from 7, whose later attempts take the seeds after it.
  lab::IslandTrial other({.seed = 700, .size = {9, 2, 9}, .minimumBeach = 6, .coinTarget = 9});
  EXPECT_NE(other.Run().digest, first);
}

TEST_F(IslandBuilding, ASavedAndLoadedLevelBuildsTheSameIsland) {
  for (const Vec3Int& size : {Vec3Int(7, 1, 7), Vec3Int(9, 3, 9)}) {
    SCOPED_TRACE(size.y);
    uint64_t first = 0;
    Bytes stored;
    {
      lab::IslandTrial trial({.seed = 12,
                              .size = size,
                              .minimumBeach = size.x - 3.0f,
                              .coinTarget = size.x,
                              .church = true});
      first = trial.Run().digest;
      // The records as the campaign stores them once the level has been built and entered.
      stored = Serialize(*trial.save());
    }
    const std::shared_ptr<CampaignSave> loaded = Deserialize<CampaignSave>(stored);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->levelStates.size(), 1u);
    lab::IslandTrial again({.minimumBeach = size.x - 3.0f, .stored = loaded});
    EXPECT_EQ(again.Run().digest, first);
  }
}

TEST_F(IslandBuilding, AnIslandSolvedOnTheMainThreadIsTheOneSolvedOnAWorker) {
  // The tall one breaks and searches again often enough to take later seeds.
  for (const Vec3Int& size : {Vec3Int(8, 2, 8), Vec3Int(6, 4, 6)}) {
    SCOPED_TRACE(size.y);
    const lab::IslandTrial::Level level{
        .seed = 5, .size = size, .minimumBeach = size.x - 3.0f, .coinTarget = size.x};
    lab::IslandTrial worker(level);
    const lab::IslandTrial::Result onWorker = worker.Run();
    lab::IslandTrial::Level onMain = level;
    onMain.solveOnMainThread = true;
    lab::IslandTrial main(onMain);
    const lab::IslandTrial::Result result = main.Run();
    EXPECT_EQ(result.digest, onWorker.digest);
    EXPECT_EQ(result.attempts, onWorker.attempts);
  }
}

TEST_F(IslandBuilding, TheCheckFindsAModuleThatNoLongerMeetsItsNeighbours) {
  lab::IslandTrial trial({.seed = 3, .size = {8, 2, 8}, .minimumBeach = 5, .coinTarget = 8});
  const lab::IslandTrial::Result result = trial.Run();
  const Ref<Island> island = trial.island();
  const lab::IslandCheck whole = lab::IslandCheck::Of(*island, *result.layout);
  EXPECT_GT(whole.landings, 0);
  EXPECT_TRUE(whole.Walkable());
  EXPECT_EQ(whole.Cracks(), 0);

  // Lifting one module's walkable part by more than the weld opens its seams with every
  // neighbour of another kind.
  const Material* nav = island->navManager->navMaterial.Get();
  int cracked = 0, tried = 0;
  for (const SavedWave::SavedModule& placed : result.layout->dominos) {
    const Module* module = placed.orientedModule->module.Get();
    if (module == nullptr || tried == 6) continue;
    for (const Ref<MeshFilter>& filter : module->meshFilters) {
      const Ref<MeshRenderer> renderer = filter ? filter->GetComponent<MeshRenderer>() : nullptr;
      if (!renderer || renderer->GetMaterial().Get() != nav || !filter->mesh) continue;
      const std::vector<Vec3> kept = filter->mesh->Vertices();
      std::vector<Vec3> lifted = kept;
      for (Vec3& v : lifted) v.y += 0.05f;
      filter->mesh->SetVertices(lifted);
      const lab::IslandCheck check = lab::IslandCheck::Of(*island, *result.layout);
      filter->mesh->SetVertices(kept);
      ++tried;
      cracked += check.navCracks > 0;
      EXPECT_EQ(check.colliderCracks, 0);
    }
  }
  EXPECT_GT(tried, 0);
  EXPECT_GT(cracked, 0);
  EXPECT_EQ(lab::IslandCheck::Of(*island, *result.layout).Cracks(), 0);
}

}  // namespace
}  // namespace skerwind
