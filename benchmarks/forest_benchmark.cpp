/*
 * Times two pieces of island set-up, planting a meadow with its sprites merged, and settling the
 * wind over a stepped cone of ground. Each iteration creates its component on a new object, runs
 * its routine to the end with Finish() and destroys the object again, so nothing piles up from one
 * iteration to the next. The mesh, the templates and the wind's site are made once, before the
 * loop.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/lifetime.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/gfx/texture.h"
#include "engine/math/random.h"
#include "game/islandgen/forest/forest_planter.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/render/sprites/sprite_merger.h"
#include "game/world/wind/wind.h"
#include "island_meshes.h"

namespace skerwind {
namespace {

/// Tufts as dense as the meadow ever grows them, with two templates.
Ref<ForestDef> Tufts() {
  const auto def = SceneObject::Create("Tufts")->AddComponent<ForestDef>();
  def->baseDensity = 0.5f;
  const auto sprite =
      Sprite::Create(PixelTexture::Create(8, 8, kWhite), {0, 0, 8, 8}, {0.5f, 0}, 64);
  for (float radius : {0.09f, 0.12f}) {
    const auto tree = SceneObject::Create("Tuft", def->transform)->AddComponent<Tree>();
    tree->radius = radius;
    tree->sceneObject->AddComponent<SpriteRenderer>()->sprite = sprite;
  }
  // The templates are children of this object, so switching it off after they are built switches
  // them off with it.
  def->sceneObject->SetActive(false);
  return def;
}

void PlantAndMergeAMeadow(benchmark::State& state) {
  // IslandMesh() resets the world, so it has to run before Tufts() puts its objects there.
  const auto mesh = bench::IslandMesh(0.2f);
  const auto def = Tufts();
  size_t quads = 0;
  for (auto _ : state) {
    // Seeded again in each iteration, so that every planting draws from the same random sequence.
    Random::Seed(7);
    const auto planter = SceneObject::Create("Forest")->AddComponent<ForestPlanter>();
    const auto merger =
        SceneObject::Create("Merger", planter->transform)->AddComponent<SpriteMerger>();
    planter->Plant(mesh, {}, {def}, {}, Year(0.5f)).Finish();
    // A quad has four vertices, so 400 vertices count as 100 plants.
    quads = merger->mergedSpriteList.front()->spriteMesh->vert.size() / 4;
    DestroyNow(planter->sceneObject);
  }
  state.counters["plants"] = static_cast<double>(quads);
}
BENCHMARK(PlantAndMergeAMeadow)->Unit(benchmark::kMillisecond);

void SettleTheWindOfALargeIsland(benchmark::State& state) {
  World::Reset();
  const Vec3Int size(13, 5, 13);
  Wind::Site site;
  site.size = size;
  for (int z = 0; z < size.z; ++z) {
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) {
        const float r = std::hypot(static_cast<float>(x - 6), static_cast<float>(z - 6));
        // The ground is highest over the middle column (6, 6), where top is 4.5: y from 0 to 3
        // gets coverage 1 and y = 4 gets 0.5. Five cells out top is 0.5, so only y = 0 is covered,
        // by half.
        const float top = 4.5f - r * 0.8f;
        const float coverage = std::clamp(top - static_cast<float>(y), 0.0f, 1.0f);
        site.corners.push_back({{x, y, z}, coverage});
      }
    }
  }
  site.voxelSphereCast = [](Vec3, Vec3, float, float) { return std::optional<float>(); };
  site.houseRay = [](Vec3, Vec3, float) { return false; };
  int iterations = 0;
  for (auto _ : state) {
    const auto wind = SceneObject::Create("Wind")->AddComponent<Wind>();
    wind->SetSite(site);
    wind->windDir = Vec3(1, 0, 0);
    wind->Setup().Finish();
    wind->ForceSimulate();
    iterations = wind->IterationCount();
    DestroyNow(wind->sceneObject);
  }
  state.counters["passes"] = iterations;
}
BENCHMARK(SettleTheWindOfALargeIsland)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace skerwind
