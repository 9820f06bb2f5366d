#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/content/scenes.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh_renderer.h"
#include "game/islandgen/modules/placement_manager.h"
#include "game/islandgen/solver/multi_wave.h"
#include "game/world/ambience/waterfall_splash.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

constexpr int kSeedSpacing = 43271;  // As the lab and a campaign space their seeds.
const std::vector<std::string> kTileSets{"", "Meadow", "Heath", "Skerry", "Cliffs"};

/// One solved island, and what tells the styles apart.
struct Solved {
  Vec3Int size;
  bool church = false;
  std::string tiles;
  int attempts = 0;
  double ms = 0;
  bool solved = false;
  float beach = 0;
  int crags = 0, ramps = 0, waterfalls = 0, cliffs = 0, styled = 0, churches = 0;
};

Solved Solve(Vec3Int size, int seed, const std::string& tiles, bool church) {
  std::vector<std::string> names;
  if (!tiles.empty()) names.push_back(tiles);
  if (church) names.push_back("Checkpoint");
  const auto start = std::chrono::steady_clock::now();
  MultiWave wave("Island", size, seed, 0, size.x - 3.0f, size.x, names);
  wave.Setup().Finish();
  wave.Generate().Finish();
  Solved result{.size = size, .church = church, .tiles = tiles};
  result.ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  result.attempts = wave.broke + 1;
  result.solved = wave.hasLevel;
  result.beach = wave.beach;
  if (!wave.savedWave) return result;
  for (const auto& placed : wave.savedWave->dominos) {
    std::string name(placed.orientedModule->module->Name());
    if (!tiles.empty() && name.starts_with(tiles)) {
      ++result.styled;
      name = name.substr(tiles.size());
    }
    // A piece's other shapes carry its name with a letter after it.
    result.crags +=
        name.starts_with("Crag") || name.starts_with("Headland") || name.starts_with("Spur");
    result.ramps += name.starts_with("Ramp") || name.starts_with("Stairs");
    result.waterfalls += name.starts_with("Waterfall");
    result.cliffs += name.starts_with("Wet2") || name.starts_with("Waterfall");
    result.churches += name.starts_with("Church");
  }
  return result;
}

/// Solves every size in turn, `seeds` seeds each, for each tile set with and without the church,
/// on three threads.
std::vector<Solved> Sweep(int seeds, int firstSeed = 1) {
  struct Job {
    Vec3Int size;
    int seed;
    std::string tiles;
    bool church;
  };
  std::vector<Job> jobs;
  for (const std::string& tiles : kTileSets) {
    for (const bool church : {false, true}) {
      for (int height = 1; height <= 4; ++height) {
        for (int width = 6; width <= 11; ++width) {
          for (int i = 0; i < seeds; ++i) {
            jobs.push_back({{width, height, width}, firstSeed + i * kSeedSpacing, tiles, church});
          }
        }
      }
    }
  }
  std::vector<Solved> results(jobs.size());
  std::atomic<size_t> next = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      for (size_t i; (i = next++) < jobs.size();) {
        results[i] = Solve(jobs[i].size, jobs[i].seed, jobs[i].tiles, jobs[i].church);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  return results;
}

class TileSets : public test::EngineTest {
 protected:
  TileSets() { Scenes::Load("Modules"); }
};

TEST_F(TileSets, GiveEachStyleOfIslandAShapeOfItsOwn) {
  // Over the same seeds and size, each style leans its own way.
  std::map<std::string, Solved> totals;
  constexpr int kSeeds = 12;
  for (const std::string& tiles : kTileSets) {
    Solved& total = totals[tiles];
    for (int i = 0; i < kSeeds; ++i) {
      const Solved one = Solve({9, 3, 9}, 11 + i * kSeedSpacing, tiles, false);
      ASSERT_TRUE(one.solved) << tiles;
      total.beach += one.beach;
      total.crags += one.crags;
      total.ramps += one.ramps;
      total.waterfalls += one.waterfalls;
      total.cliffs += one.cliffs;
      total.styled += one.styled;
    }
    // A style's own pieces come only with it.
    if (tiles.empty()) {
      EXPECT_EQ(total.styled, 0);
    } else {
      EXPECT_GT(total.styled, kSeeds) << tiles;
    }
  }
  const auto most = [&](auto field) {
    return std::ranges::max_element(totals, {},
                                    [&](const auto& entry) { return entry.second.*field; })
        ->first;
  };
  EXPECT_EQ(most(&Solved::beach), "Meadow");
  EXPECT_EQ(most(&Solved::ramps), "Heath");
  EXPECT_EQ(most(&Solved::crags), "Skerry");
  EXPECT_EQ(most(&Solved::cliffs), "Cliffs");
  EXPECT_EQ(most(&Solved::waterfalls), "Cliffs");
  EXPECT_GT(totals["Cliffs"].waterfalls, 0);
}

TEST_F(TileSets, HangTheFallsAndArchesOnTheirCliffs) {
  const Ref<PlacementManager> catalogue = PlacementManager::Instance();
  int falls = 0;
  for (const Placement& placement : catalogue->all) {
    const Module& module = *placement.FirstModule();
    if (std::string(module.Name()).find("Waterfall") == std::string::npos) continue;
    ++falls;
    SCOPED_TRACE(module.Name());
    ASSERT_TRUE(module.objectToCopy);
    const auto renderer = module.objectToCopy->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->GetMaterial());
    EXPECT_EQ(renderer->GetMaterial()->Name(), "IslandWaterfall");
    const auto splashes = module.objectToCopy->GetComponentsInChildren<WaterfallSplash>();
    ASSERT_EQ(splashes.size(), 1u);
    // At the foot, on the sea.
    EXPECT_NEAR(splashes[0]->transform->LocalPosition().y, -0.1f, 0.01f);
    EXPECT_GT(splashes[0]->radius, 0);
  }
  EXPECT_GE(falls, 2);

  // The sea arch is drawn as land, and copied with its cliff.
  const auto arch = std::ranges::find_if(catalogue->all, [](const Placement& placement) {
    return placement.FirstModule()->Name() == "SeaArch";
  });
  ASSERT_NE(arch, catalogue->all.end());
  const Ref<SceneObject> rock = arch->FirstModule()->objectToCopy;
  ASSERT_TRUE(rock && rock->GetComponent<MeshRenderer>());
  EXPECT_EQ(rock->GetComponent<MeshRenderer>()->GetMaterial()->Name(), "IslandLand");
}

TEST_F(TileSets, LayStonesOnTheLandAloneAndClearOfTheCorners) {
  // Points of a part that stand higher than `above`: the turf lies at the layer's middle or just
  // below, the walkable mesh 0.09 over it.
  const auto raised = [](const Module& module, std::string_view material, float above) {
    std::vector<Vec3> points;
    for (const Ref<MeshFilter>& filter : module.meshFilters) {
      const auto renderer = filter->GetComponent<MeshRenderer>();
      if (!renderer || renderer->GetMaterial()->Name() != material) continue;
      for (const Vec3& p : filter->mesh->Vertices()) {
        if (p.y > above) points.push_back(p);
      }
    }
    return points;
  };
  std::map<std::string, const Module*> flats;
  for (const Placement& placement : PlacementManager::Instance()->all) {
    for (const OrientedModule& oriented : placement.modules) {
      const std::string name(oriented.module->Name());
      if (name == "Dry1111" || name == "Dry1111B" || name == "Dry1111C") {
        flats[name] = oriented.module.Get();
      }
    }
  }
  ASSERT_EQ(flats.size(), 3u);
  EXPECT_TRUE(raised(*flats["Dry1111"], "IslandLand", 0.02f).empty()) << "the first shape is bare";
  for (const char* name : {"Dry1111B", "Dry1111C"}) {
    SCOPED_TRACE(name);
    const std::vector<Vec3> stones = raised(*flats[name], "IslandLand", 0.02f);
    EXPECT_FALSE(stones.empty());
    for (const Vec3& p : stones) {
      // Squads stand on the corners, half a cell out from the middle either way.
      EXPECT_GT(glm::length(Vec2(std::abs(p.x), std::abs(p.z)) - Vec2(0.5f)), 0.2f);
    }
    EXPECT_TRUE(raised(*flats[name], "IslandNav", 0.1f).empty());
    EXPECT_TRUE(raised(*flats[name], "IslandCollider", 0.02f).empty());
  }
}

// A coast's v is 1 along its beaches and walls, and the foam lies where v is nearly 1: a triangle
// of water with all three corners on the coast is one slab of foam. Under a beach the sand covers
// it; one left open on the water, between rocks or cliffs, read as a pale wall standing in the sea.
TEST_F(TileSets, LeaveNoSlabOfFoamOpenOnTheWater) {
  const auto part = [](const Module& module, std::string_view material) {
    std::vector<std::pair<Ref<Mesh>, std::string>> parts;
    for (const Ref<MeshFilter>& filter : module.meshFilters) {
      const auto renderer = filter->GetComponent<MeshRenderer>();
      if (renderer && renderer->GetMaterial()->Name() == material) {
        parts.emplace_back(filter->mesh, std::string(material));
      }
    }
    return parts;
  };
  // The height of the land over a point, or none where no land lies over it.
  const auto landAt = [&](const Module& module, Vec2 at) {
    std::optional<float> height;
    for (const auto& [mesh, name] : part(module, "IslandLand")) {
      const std::vector<Vec3>& p = mesh->Vertices();
      const std::vector<int>& t = mesh->Triangles();
      for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vec3 a = p[t[i]], b = p[t[i + 1]], c = p[t[i + 2]];
        const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        if (std::abs(area) < 1e-6f) continue;
        const float u = ((b.x - at.x) * (c.z - at.y) - (c.x - at.x) * (b.z - at.y)) / area;
        const float v = ((c.x - at.x) * (a.z - at.y) - (a.x - at.x) * (c.z - at.y)) / area;
        if (u < -1e-4f || v < -1e-4f || u + v > 1 + 1e-4f) continue;
        const float y = u * a.y + v * b.y + (1 - u - v) * c.y;
        height = std::max(height.value_or(y), y);
      }
    }
    return height;
  };
  int covered = 0;
  std::vector<std::string> open;
  for (const Placement& placement : PlacementManager::Instance()->all) {
    for (const OrientedModule& oriented : placement.modules) {
      const Module& module = *oriented.module;
      for (const auto& [mesh, name] : part(module, "IslandWater")) {
        const std::vector<Vec3>& p = mesh->Vertices();
        const std::vector<Vec2>& uvs = mesh->Uvs();
        const std::vector<int>& t = mesh->Triangles();
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
          if (std::min({uvs[t[i]].y, uvs[t[i + 1]].y, uvs[t[i + 2]].y}) < 0.99f) continue;
          const Vec3 middle = (p[t[i]] + p[t[i + 1]] + p[t[i + 2]]) / 3.0f;
          const std::optional<float> land = landAt(module, {middle.x, middle.z});
          if (land && *land > middle.y) {
            ++covered;
          } else {
            open.push_back(
                fmt::format("{} at ({:.2f}, {:.2f})", module.Name(), middle.x, middle.z));
          }
        }
      }
    }
  }
  EXPECT_GT(covered, 0) << "the hollows of the beaches";
  EXPECT_THAT(open, testing::IsEmpty());
}

// Every size with and without the church, for every tile set. One seed each by default; the
// whole proof of the kit, fifty seeds, takes minutes: SKERWIND_KIT_SEEDS=50 runs it, and prints the
// median and worst attempts and milliseconds of each case.
TEST_F(TileSets, SolveEverySizeWithAndWithoutTheChurch) {
  const char* asked = std::getenv("SKERWIND_KIT_SEEDS");
  const int seeds = asked ? std::max(1, std::atoi(asked)) : 1;
  const std::vector<Solved> results = Sweep(seeds, seeds == 1 ? 7 : 1);
  std::map<std::tuple<std::string, bool, int, int>, std::vector<const Solved*>> groups;
  for (const Solved& one : results) {
    SCOPED_TRACE(fmt::format("{}x{} {}{}", one.size.x, one.size.y, one.tiles,
                             one.church ? " with the church" : ""));
    EXPECT_TRUE(one.solved);
    EXPECT_EQ(one.churches, one.church ? 1 : 0);
    EXPECT_GT(one.beach, 0);
    groups[{one.tiles, one.church, one.size.y, one.size.x}].push_back(&one);
  }
  if (seeds == 1) return;
  fmt::print("tiles church height width medianAttempts worstAttempts medianMs worstMs\n");
  for (auto& [key, group] : groups) {
    const auto [tiles, church, height, width] = key;
    const auto at = [&](auto field, double share) {
      std::vector<double> values;
      for (const Solved* one : group) values.push_back(one->*field);
      std::ranges::sort(values);
      return values[std::min(values.size() - 1, static_cast<size_t>(share * values.size()))];
    };
    fmt::print("{} {} {} {} {} {} {:.1f} {:.1f}\n", tiles.empty() ? "-" : tiles, church, height,
               width, at(&Solved::attempts, 0.5), at(&Solved::attempts, 1), at(&Solved::ms, 0.5),
               at(&Solved::ms, 1));
  }
}

}  // namespace
}  // namespace skerwind
