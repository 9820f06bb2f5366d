/*
 * Times sphere casts and moving bodies against an island of rough mesh tiles. Both benchmarks seed
 * a generator with 1 and pass it to BuildIsland(), which draws the heights of the ground from it;
 * the rays or throws then draw from where it left off. Reordering those draws would therefore
 * change what is measured.
 */
#include <benchmark/benchmark.h>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/gfx/mesh.h"
#include "engine/math/random.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"

namespace engine {
namespace {

constexpr int kCellsAcross = 10;
constexpr int kStoreys = 3;
constexpr int kQuadsAcross = 5;

/// Fifty triangles of rough ground, in the island's space as the real ones are.
Ref<Mesh> RoughTile(Vec3 corner, RandomGenerator& random) {
  constexpr int kRow = kQuadsAcross + 1;
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  for (int i = 0; i < kRow * kRow; ++i) {
    const int x = i % kRow, z = i / kRow;
    vertices.push_back(corner + Vec3(x, random.Value(), z) / float{kQuadsAcross});
    // Vertices on the far edges start no square. Elsewhere i is the near corner of two triangles:
    // vertex 0 gives 0, 6, 7 and 0, 7, 1.
    if (x == kQuadsAcross || z == kQuadsAcross) continue;
    triangles.insert(triangles.end(), {i, i + kRow, i + kRow + 1, i, i + kRow + 1, i + 1});
  }
  const Ref<Mesh> mesh = CreateAsset<Mesh>();
  mesh->SetVertices(vertices);
  mesh->SetTriangles(triangles);
  return mesh;
}

void BuildIsland(RandomGenerator& random) {
  World::Reset();
  const Ref<SceneObject> island = SceneObject::Create("Island");
  island->layer = Layers::Index("Modules");
  for (int i = 0; i < kCellsAcross * kCellsAcross * kStoreys; ++i) {
    // Cells count along x first, then z, then up a storey. For i = 257 that is x = 7 - 5 = 2, y =
    // 2 and z = 5 - 5 = 0.
    const Vec3 corner(i % kCellsAcross - 5, i / (kCellsAcross * kCellsAcross),
                      i / kCellsAcross % kCellsAcross - 5);
    island->AddComponent<MeshCollider>()->SetSharedMesh(RoughTile(corner, random));
  }
}

/// The argument is the radius in hundredths; 0 casts a ray.
void CastAmong300MeshColliders(benchmark::State& state) {
  RandomGenerator random(1);
  BuildIsland(random);
  std::vector<Ray> rays;
  while (rays.size() < 1024) {
    Vec3 from = random.OnUnitSphere() * 15.0f;
    // Rays start 15 from the origin, and those from below are folded up to the upper half. Each is
    // aimed at a point within 4 of the origin.
    from.y = std::abs(from.y);
    rays.emplace_back(from, random.InsideUnitSphere() * 4.0f - from);
  }
  const float radius = state.range() / 100.0f;
  size_t next = 0;
  for (auto _ : state) {
    // The rays are made before the loop and used in turn, starting over after 1,024.
    benchmark::DoNotOptimize(
        Physics::SphereCast(rays[next++ % rays.size()], radius, kInfinity, LayerMask::All()));
  }
}
BENCHMARK(CastAmong300MeshColliders)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

void StepThirtyBouncingBodies(benchmark::State& state) {
  RandomGenerator random(1);
  BuildIsland(random);
  std::vector<Ref<RigidBody>> bodies;
  while (bodies.size() < 30) {
    const Ref<SceneObject> ball = SceneObject::Create("Ball");
    ball->layer = Layers::Index("Debris");
    ball->AddComponent<SphereCollider>()->SetRadius(0.12f);
    bodies.push_back(ball->AddComponent<RigidBody>());
  }
  size_t next = 0;
  for (auto _ : state) {
    // One body is thrown per frame, so each is thrown afresh every 30 frames and the others carry
    // on from earlier throws.
    const Ref<RigidBody> thrown = bodies[next++ % bodies.size()];
    thrown->transform->SetPosition(random.InsideUnitSphere() * Vec3(4, 0, 4) + kUp * 2.6f);
    thrown->velocity = random.OnUnitSphere() * 3.0f;
    World::RunFrame(Time::kFixedStep);
  }
}
BENCHMARK(StepThirtyBouncingBodies)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
