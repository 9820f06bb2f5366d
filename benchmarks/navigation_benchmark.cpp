#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/navigation/fields/distance_field.h"
#include "game/navigation/fields/flow_updater.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/navigation/mesh/navigation_mesh.h"

namespace skerwind {
namespace {

// An island of 11 x 11 cells at about six nav triangles a cell: 3,200 triangles.
constexpr int kSquaresAcross = 40;
constexpr float kStep = 11.0f / kSquaresAcross;

/// Rolling ground under a grid of upward triangles, built as an island with sea all round.
Ref<NavigationMesh> IslandMesh() {
  World::Reset();
  const auto mesh = SceneObject::Create("Island")->AddComponent<NavigationMesh>();
  std::vector<Vec3> positions;
  std::vector<int> indices;
  constexpr int kRow = kSquaresAcross + 1;
  for (int i = 0; i < kRow; ++i) {
    for (int j = 0; j < kRow; ++j) {
      const float x = i * kStep - 5.5f, z = j * kStep - 5.5f;
      positions.emplace_back(x, 0.3f * std::sin(x) * std::cos(z) + 0.4f, z);
    }
  }
  for (int i = 0; i < kSquaresAcross; ++i) {
    for (int j = 0; j < kSquaresAcross; ++j) {
      const int a = i * kRow + j;
      indices.insert(indices.end(), {a, a + 1, a + kRow, a + 1, a + kRow + 1, a + kRow});
    }
  }
  auto build = mesh->Setup(positions, indices, [](Vec3, Vec3) { return false; });
  build.Finish();
  return mesh;
}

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
    const NavPos at(mesh->tris[(i * 97) % mesh->triCount]);
    reports.emplace_back(triflow::Data({}, at, false, true, 0, 1));
  }
  for (auto _ : state) {
    updater.SetPendingAdditions(reports, static_cast<int>(reports.size()));
    updater.Update();
    benchmark::DoNotOptimize(updater.flowField.flowContents.data());
  }
  state.counters["tris"] = static_cast<double>(mesh->triCount);
}
BENCHMARK(FlowFieldStepWithFortyUnits)->Unit(benchmark::kMicrosecond);

void BuildingTheMesh(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(IslandMesh().Get());
}
BENCHMARK(BuildingTheMesh)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace skerwind
