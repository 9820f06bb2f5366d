#include <fmt/format.h>

#include <set>

#include "engine/content/scenes.h"
#include "engine/core/clone.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/islandgen/modules/module.h"
#include "game/islandgen/modules/placement_manager.h"
#include "game/navigation/fields/distance_field.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

class HousePieces : public test::EngineTest {
 protected:
  HousePieces() { Scenes::Load("Modules"); }
};

// Every house piece of the kit cuts a hole in its walkable mesh for its house to stand in, and the
// house that it copies finds the hole's rim inside its footprint, with a vertex at its door.
TEST_F(HousePieces, StandInAHoleWithAVertexAtTheDoor) {
  std::set<std::string> pieces;
  for (const Placement& placement : PlacementManager::Instance()->all) {
    const Module& module = *placement.FirstModule();
    if (!module.objectToCopy) continue;
    const Ref<House> original = module.objectToCopy->GetComponent<House>();
    if (!original) continue;
    SCOPED_TRACE(module.Name());
    pieces.insert(module.Name());
    Ref<MeshFilter> nav;
    for (const Ref<MeshFilter>& filter : module.meshFilters) {
      if (filter->Name() == "Nav") nav = filter;
    }
    ASSERT_TRUE(nav);
    const auto mesh = SceneObject::Create("Nav")->AddComponent<NavigationMesh>();
    auto build =
        mesh->Setup(nav->mesh->Vertices(), nav->mesh->Triangles(), [](Vec3, Vec3) { return true; });
    while (build.Step()) ASSERT_FALSE(build.Current().IsBroken());

    const auto village = SceneObject::Create("Village")->AddComponent<Village>();
    const auto house = Instantiate(original);
    house->Setup(mesh, village);
    ASSERT_TRUE(house->Check(*mesh));
    ASSERT_GE(house->doorVert, 0);
    const Vec3 door = mesh->verts.at(static_cast<size_t>(house->doorVert))->pos;
    EXPECT_NEAR(door.x, house->doorPos.x, 0.06f);
    EXPECT_NEAR(door.z, house->doorPos.z, 1e-3);
    // Nothing walkable under the house itself.
    const Vec3 middle = house->vertBounds.center;
    for (const Tri* tri : mesh->tris) {
      EXPECT_FALSE(std::abs(tri->pos.z - middle.z) < 0.24f &&
                   std::abs(tri->pos.x - middle.x) < house->vertBounds.extents.x - 0.16f)
          << fmt::format("a walkable triangle at {}", tri->pos);
    }
    EXPECT_EQ(house->coinCount, module.goldCount);
    house->sceneObject->SetActive(false);
  }
  EXPECT_EQ(pieces.size(), 11u);
}

}  // namespace
}  // namespace skerwind
