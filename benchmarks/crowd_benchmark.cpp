// The unit loop beside a yardstick: Debian's crowd simulator moving as many agents on a flat mesh
// of the island's extent and triangle count, with and without its avoidance, run in turn with a
// fight of as many of our units, frame for frame. Only this program links the yardstick.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/world.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "lab/lab_level.h"
#include "lab/skirmish.h"

namespace skerwind {
namespace {

constexpr int kFrames = 300;  ///< Ten seconds of game time a run, from the first frame.
constexpr float kRadius = 0.12f;
constexpr float kSpeed = 1.0f;
constexpr float kSpacing = 0.32f;  ///< Between neighbours of a block, as our squads stand.

/// What the yardstick's mesh copies of the island: its extent on the ground and triangle count.
struct Extent {
  float width = 0;
  float depth = 0;
  int tris = 0;
};

/// The fight's island is that of its seed, whatever the units.
constexpr int kFightSeed = 1;

void StartFights() {
  World::Reset();
  lab::StartIslandVerb(std::nullopt, {1280, 720});
}

/// Measured once on the fight's own island, so that the yardstick runs on a mesh of its size
/// whether or not our units ran first.
const Extent& IslandExtent() {
  static const Extent extent = [] {
    StartFights();
    Extent measured;
    {
      const lab::SkirmishFight fight({"Militia", 1}, {"Sword", 1}, kFightSeed);
      const Vec3 size = fight.mesh->bounds.Size();
      measured = {size.x, size.z, fight.mesh->triCount};
    }
    World::Reset();
    return measured;
  }();
  return extent;
}

/// Our unit loop: half the units defend the middle of the island, half come ashore, and every
/// iteration is one whole frame of the game.
void UnitLoop(benchmark::State& state) {
  StartFights();
  const int half = static_cast<int>(state.range(0)) / 2;
  {
    lab::SkirmishFight fight({"Militia", half}, {"Sword", half}, kFightSeed);
    for (auto _ : state) lab::SkirmishFight::RunFrame();
    state.counters["living"] =
        lab::SkirmishFight::Living(fight.english) + lab::SkirmishFight::Living(fight.vikings);
    state.counters["tris"] = fight.mesh->triCount;
  }
  World::Reset();
}

/// A flat single-tile mesh of square polygons, as many and as wide as the island's triangles
/// come to in pairs.
class FlatMesh {
 public:
  explicit FlatMesh(const Extent& extent) {
    const float area = extent.width * extent.depth;
    const float cell = std::sqrt(area / (extent.tris / 2.0f));
    across = std::max(2, static_cast<int>(std::round(extent.width / cell)));
    along = std::max(2, static_cast<int>(std::round(extent.depth / cell)));
    constexpr int kSides = 4;
    std::vector<unsigned short> verts, polys;
    for (int i = 0; i <= across; ++i) {
      for (int j = 0; j <= along; ++j) {
        verts.insert(verts.end(),
                     {static_cast<unsigned short>(i), 0, static_cast<unsigned short>(j)});
      }
    }
    const auto vert = [&](int i, int j) {
      return static_cast<unsigned short>(i * (along + 1) + j);
    };
    const auto poly = [&](int i, int j) -> unsigned short {
      if (i < 0 || j < 0 || i >= across || j >= along) return 0xffff;
      return static_cast<unsigned short>(i * along + j);
    };
    for (int i = 0; i < across; ++i) {
      for (int j = 0; j < along; ++j) {
        polys.insert(polys.end(), {vert(i, j), vert(i, j + 1), vert(i + 1, j + 1), vert(i + 1, j)});
        polys.insert(polys.end(), {poly(i - 1, j), poly(i, j + 1), poly(i + 1, j), poly(i, j - 1)});
      }
    }
    const int polyCount = across * along;
    std::vector<unsigned short> flags(polyCount, 1);
    std::vector<unsigned char> areas(polyCount, 0);
    dtNavMeshCreateParams params{};
    params.verts = verts.data();
    params.vertCount = static_cast<int>(verts.size() / 3);
    params.polys = polys.data();
    params.polyFlags = flags.data();
    params.polyAreas = areas.data();
    params.polyCount = polyCount;
    params.nvp = kSides;
    cellX = extent.width / across;
    params.cs = cellX;
    params.ch = 0.1f;
    params.bmin[0] = -extent.width / 2;
    params.bmin[2] = -extent.depth / 2;
    params.bmax[0] = params.bmin[0] + across * params.cs;
    params.bmax[1] = 1;
    params.bmax[2] = params.bmin[2] + along * params.cs;
    params.walkableHeight = 0.4f;
    params.walkableRadius = kRadius;
    params.walkableClimb = 0.1f;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) throw std::runtime_error("no mesh data");
    mesh.reset(dtAllocNavMesh());
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA)))
      throw std::runtime_error("the mesh did not take its tile");
    tris = polyCount * 2;
  }

  dtNavMesh* get() const { return mesh.get(); }

  int across = 0, along = 0, tris = 0;
  float cellX = 0;

 private:
  struct Free {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
  };
  std::unique_ptr<dtNavMesh, Free> mesh;
};

struct CrowdFree {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

/// Two blocks of agents a third of the island apart, each walking to where the other began and
/// back again, so that they cross in the middle every few seconds.
void Crowd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool avoidance = state.range(1) != 0;
  const FlatMesh mesh(IslandExtent());
  std::unique_ptr<dtCrowd, CrowdFree> crowd(dtAllocCrowd());
  if (!crowd->init(count, kRadius, mesh.get())) throw std::runtime_error("no crowd");
  dtCrowdAgentParams params{};
  params.radius = kRadius;
  params.height = 0.4f;
  params.maxAcceleration = 8;
  params.maxSpeed = kSpeed;
  params.collisionQueryRange = kRadius * 12;
  params.pathOptimizationRange = kRadius * 30;
  params.separationWeight = 2;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (avoidance) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  params.obstacleAvoidanceType = 3;

  const dtNavMeshQuery* query = crowd->getNavMeshQuery();
  const dtQueryFilter* filter = crowd->getFilter(0);
  const float* halfExtents = crowd->getQueryHalfExtents();
  const float apart = IslandExtent().width / 3;
  struct Ground {
    float at[3];
    dtPolyRef poly = 0;
  };
  Ground grounds[2] = {{{-apart / 2, 0, 0}}, {{apart / 2, 0, 0}}};
  for (Ground& ground : grounds) {
    float nearest[3];
    query->findNearestPoly(ground.at, halfExtents, filter, &ground.poly, nearest);
    if (!ground.poly) throw std::runtime_error("a block stands off the mesh");
  }
  const int perRow = std::max(1, static_cast<int>(std::sqrt(count / 2.0f)));
  std::vector<int> heading(count);
  for (int i = 0; i < count; ++i) {
    const int side = i % 2, index = i / 2;
    const float at[3] = {grounds[side].at[0] + (index / perRow - perRow / 2.0f) * kSpacing, 0,
                         (index % perRow - perRow / 2.0f) * kSpacing};
    const int agent = crowd->addAgent(at, &params);
    if (agent < 0) throw std::runtime_error("the crowd is full");
    heading[agent] = 1 - side;
    crowd->requestMoveTarget(agent, grounds[1 - side].poly, grounds[1 - side].at);
  }
  int frame = 0;
  float walked = 0;
  for (auto _ : state) {
    crowd->update(lab::SkirmishFight::kFrameSeconds, nullptr);
    // Each second, those that have arrived turn back.
    if (++frame % 30 != 0) continue;
    for (int i = 0; i < count; ++i) {
      const dtCrowdAgent* agent = crowd->getAgent(i);
      const Ground& goal = grounds[heading[i]];
      walked += std::hypot(agent->vel[0], agent->vel[2]);
      if (std::hypot(agent->npos[0] - goal.at[0], agent->npos[2] - goal.at[2]) > apart / 4)
        continue;
      heading[i] = 1 - heading[i];
      crowd->requestMoveTarget(i, grounds[heading[i]].poly, grounds[heading[i]].at);
    }
  }
  state.counters["tris"] = mesh.tris;
  // The mean speed of an agent over the samples: near nought would mean that nobody moved.
  state.counters["speed"] = walked / std::max(1, frame / 30) / count;
}

/// In turn at each count, our units first.
const bool kRegistered = [] {
  for (const int count : {200, 800}) {
    benchmark::RegisterBenchmark("UnitLoop", UnitLoop)
        ->Arg(count)
        ->ArgName("units")
        ->Iterations(kFrames)
        ->Unit(benchmark::kMillisecond);
    for (const int avoidance : {0, 1}) {
      benchmark::RegisterBenchmark("Crowd", Crowd)
          ->Args({count, avoidance})
          ->ArgNames({"agents", "avoidance"})
          ->Iterations(kFrames)
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace
}  // namespace skerwind
