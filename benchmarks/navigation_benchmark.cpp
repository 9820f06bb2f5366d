/*
 * Times three navigation jobs on the mesh that IslandMesh() makes: a distance field from one
 * vertex, an update of a flow field with forty reports, and the making of the mesh itself. The
 * first two build their mesh before the loop, so only the third has that cost in its time.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/navigation/fields/distance_field.h"
#include "game/navigation/fields/flow_updater.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "island_meshes.h"

namespace skerwind {
namespace {

using bench::IslandMesh;

void DistanceFieldOverAnIsland(benchmark::State& state) {
  const auto mesh = IslandMesh();
  for (auto _ : state) {
    DistanceField field(*mesh, mesh->vertCount / 2, "NavSpot");
    benchmark::DoNotOptimize(field.flowContents.data());
  }
  state.counters["tris"] = static_cast<double>(mesh->triCount);
}
BENCHMARK(DistanceFieldOverAnIsland)->Unit(benchmark::kMillisecond);

void FlowFieldStepWithFortyUnits(benchmark::State& state) {
  const auto mesh = IslandMesh();
  triflow::Updater updater(*mesh, "bench", Color(1, 1, 1, 1));
  std::vector<triflow::Addition> reports;
  for (int i = 0; i < 40; ++i) {
    // Steps of 97 spread the reports over the mesh. With 3,200 triangles the 34th report wraps
    // round to triangle 33 * 97 - 3200 = 1, and no two of the forty share one.
    const NavPos at(mesh->tris[(i * 97) % mesh->triCount]);
    reports.emplace_back(triflow::Data({}, at, false, true, 0, 1));
  }
  for (auto _ : state) {
    // The same reports are handed over before each update, and one updater serves the whole loop.
    updater.SetPendingAdditions(reports, static_cast<int>(reports.size()));
    updater.Update();
    benchmark::DoNotOptimize(updater.flowField.flowContents.data());
  }
  state.counters["tris"] = static_cast<double>(mesh->triCount);
}
BENCHMARK(FlowFieldStepWithFortyUnits)->Unit(benchmark::kMicrosecond);

void BuildingTheMesh(benchmark::State& state) {
  // The time includes resetting the world, which each call does before it builds.
  for (auto _ : state) benchmark::DoNotOptimize(IslandMesh().Get());
}
BENCHMARK(BuildingTheMesh)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace skerwind
