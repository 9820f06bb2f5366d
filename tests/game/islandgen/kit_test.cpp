#include <fmt/format.h>

#include "engine/content/scenes.h"
#include "game/foundation/threads/thread_worker.h"
#include "game/islandgen/modules/placement_manager.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/islandgen/rules/position_rules.h"
#include "game/islandgen/solver/multi_wave.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

/// The baked kit, which the game's islands are made of.
class Kit : public test::EngineTest {
 protected:
  Kit() {
    Scenes::Load("Modules");
    catalogue = PlacementManager::Instance();
  }

  static std::unique_ptr<MultiWave> SetUp(Vec3Int size, int seed, bool church = false) {
    std::vector<std::string> tiles;
    if (church) tiles.push_back("Checkpoint");
    auto wave = std::make_unique<MultiWave>("Island", size, seed, 0, size.x - 3.0f, size.x, tiles);
    wave->Setup().Finish();
    return wave;
  }

  static std::unique_ptr<MultiWave> Solve(Vec3Int size, int seed, bool church = false) {
    std::unique_ptr<MultiWave> wave = SetUp(size, seed, church);
    wave->Generate().Finish();
    return wave;
  }

  const Placement& PlacementOf(std::string_view moduleName) const {
    const auto found = std::ranges::find_if(
        catalogue->all, [&](const Placement& p) { return p.FirstModule()->Name() == moduleName; });
    if (found == catalogue->all.end()) throw std::runtime_error("no such piece");
    return *found;
  }

  Ref<PlacementManager> catalogue;
};

std::string NameOf(const SavedWave::SavedModule& placed) {
  return std::string(placed.orientedModule->module->Name());
}

int Count(const SavedWave& layout, std::string_view prefix) {
  return std::ranges::count_if(
      layout.dominos, [&](const auto& placed) { return NameOf(placed).starts_with(prefix); });
}

std::vector<std::string> Names(const SavedWave& layout) {
  std::vector<std::string> names;
  for (const auto& placed : layout.dominos) {
    names.push_back(fmt::format("{} {}", placed.orientedModule->name, placed.offset));
  }
  return names;
}

TEST_F(Kit, GroupsItsOrientationsIntoPlacements) {
  EXPECT_EQ(catalogue->all.size(), 245u);
  EXPECT_EQ(catalogue->maxKeyCount, 65);

  // Flat ground looks the same every way round.
  EXPECT_EQ(PlacementOf("Dry1111").modules.size(), 8u);
  EXPECT_FALSE(PlacementOf("Sea").navigable);
  EXPECT_FALSE(PlacementOf("Sea").open);

  // The two cells of a long house lead into each other.
  const Placement& longHouse = PlacementOf("HouseLong");
  ASSERT_EQ(longHouse.Claims().size(), 2u);
  const Claim& first = longHouse.Claims()[0];
  const Vec3Int step = longHouse.Claims()[1].pos - first.pos;
  const int inwards =
      std::ranges::find(Constants::directions, step) - Constants::directions.begin();
  EXPECT_EQ(first.mode[inwards], Claim::Mode::Internal);
  EXPECT_TRUE(first.navigable[inwards]);
  EXPECT_TRUE(longHouse.IsHouse());
  EXPECT_EQ(longHouse.FirstModule()->goldCount, 3);
}

TEST_F(Kit, LaysOutIslandsThatKeepItsRules) {
  for (int height = 1; height <= 4; ++height) {
    for (int width = 6; width <= 11; ++width) {
      const Vec3Int size(width, height, width);
      const bool church = (width + height) % 2 == 0;
      SCOPED_TRACE(fmt::format("{}x{}{}", width, height, church ? " with the church" : ""));
      const std::unique_ptr<MultiWave> wave = Solve(size, width * 10 + height, church);
      ASSERT_TRUE(wave->hasLevel);
      const SavedWave& layout = *wave->savedWave;

      // Every cell is covered once.
      std::vector<int> covered(width * height * width);
      for (const auto& placed : layout.dominos) {
        for (const Claim& claim : placed.placement->Claims()) {
          const Vec3Int cell = RoundToInt(placed.offset) + claim.pos;
          ++covered.at(cell.x + width * (cell.y + height * cell.z));
          if (NameOf(placed).starts_with("Wet")) EXPECT_EQ(cell.y, 0) << NameOf(placed);
          if (NameOf(placed).starts_with("Crag")) EXPECT_EQ(cell.y, height - 1) << NameOf(placed);
        }
      }
      EXPECT_EQ(std::ranges::count(covered, 1), std::ssize(covered));

      EXPECT_EQ(Count(layout, "Church"), church ? 1 : 0);
      EXPECT_GE(Count(layout, "HouseSeed") + Count(layout, "Church"), 1);
      EXPECT_LE(Count(layout, "Headland"), 1);
      EXPECT_LE(Count(layout, "Spur"), 1);
      EXPECT_LE(Count(layout, "Ramp"), RoundToInt(0.2f * width + height));
      EXPECT_GT(wave->beach, 0);
    }
  }
}

TEST_F(Kit, KeepsHousesApart) {
  const std::unique_ptr<MultiWave> wave = Solve({11, 2, 11}, 5);
  std::vector<Bounds> houses;
  for (const auto& placed : wave->savedWave->dominos) {
    if (!placed.placement->IsHouse() || NameOf(placed) == "HouseHilltop") continue;
    Bounds box = placed.placement->bounds;
    box.center += placed.offset;
    for (const Bounds& other : houses) {
      if (other.center.y != box.center.y) continue;
      const Vec3 gap = glm::abs(other.center - box.center) - other.extents - box.extents;
      EXPECT_GE(std::max(gap.x, gap.z), 2) << "houses side by side";
    }
    houses.push_back(box);
  }
  EXPECT_GE(houses.size(), 2u);
}

TEST_F(Kit, GivesTheSameLayoutForTheSameSeeds) {
  const std::unique_ptr<MultiWave> first = Solve({8, 2, 8}, 42);
  const std::unique_ptr<MultiWave> second = Solve({8, 2, 8}, 42);
  EXPECT_EQ(Names(*first->savedWave), Names(*second->savedWave));
  EXPECT_EQ(first->seed2, second->seed2);

  // Asked again, as after a broken build, it moves on to the next seed.
  const int seed2 = first->seed2;
  const std::vector<std::string> before = Names(*first->savedWave);
  first->Generate().Finish();
  EXPECT_GT(first->seed2, seed2);
  EXPECT_NE(Names(*first->savedWave), before);
}

TEST_F(Kit, PlacesTheLastCandidateOfACell) {
  const std::unique_ptr<MultiWave> wave = SetUp({6, 1, 6}, 1);
  Slot& slot = wave->GetSlot({3, 0, 3});
  std::vector<Domino*> candidates(slot.dominos.begin(), slot.dominos.end());
  ASSERT_GT(candidates.size(), 2u);
  const int remaining = wave->RemainingDominos();

  for (size_t i = 0; i + 1 < candidates.size(); ++i) {
    EXPECT_TRUE(wave->RemoveDomino(*candidates[i])) << wave->breakReason;
  }
  EXPECT_EQ(slot.domino, candidates.back());
  EXPECT_EQ(candidates.back()->state, Domino::State::done);
  EXPECT_LT(wave->RemainingDominos(), remaining - std::ssize(candidates) + 1);

  // A reset undoes it all, and moves on to the next seed.
  wave->Reset();
  wave->Reset();
  EXPECT_EQ(wave->broke, 2);
  EXPECT_EQ(wave->seed2, 2);
  EXPECT_FALSE(slot.IsDone());
  EXPECT_EQ(wave->RemainingDominos(), remaining);
  for (Domino* candidate : candidates) EXPECT_TRUE(candidate->IsIdle());
}

TEST_F(Kit, EndsAnAttemptThatHasNothingToGrowWith) {
  // A cell settled in the saved state is not covered after a reset, so once the walkable area
  // reaches it, no candidate there can take it in.
  const std::unique_ptr<MultiWave> wave = SetUp({6, 1, 6}, 3);
  Slot& middle = wave->GetSlot({3, 0, 3});
  const std::vector<Domino*> candidates(middle.dominos.begin(), middle.dominos.end());
  for (Domino* candidate : candidates) {
    if (candidate->GetPlacement().FirstModule()->Name() != "Dry1111") {
      ASSERT_TRUE(wave->RemoveDomino(*candidate));
    }
  }
  ASSERT_TRUE(middle.IsDone());
  wave->SaveState();

  constexpr int kAttempts = 20;
  constexpr int kMostSteps = 10000;
  bool stuck = false;
  for (int attempt = 0; attempt < kAttempts && !stuck; ++attempt) {
    wave->Reset();
    Routine<bool> steps = wave->Resolve();
    int taken = 0;
    while (steps.Step() && steps.Current())
      ASSERT_LT(++taken, kMostSteps) << "the growth never ends";
    stuck = !steps.Current() && wave->breakReason == "nothing left to grow with";
  }
  EXPECT_TRUE(stuck);
}

TEST_F(Kit, SolvesTheSameOnAWorkerThread) {
  const std::unique_ptr<MultiWave> here = Solve({9, 3, 9}, 77);
  auto there = std::make_shared<MultiWave>("Island", Vec3Int(9, 3, 9), 77, 0, 6.0f, 9,
                                           std::vector<std::string>{});
  {
    ThreadWorker worker(IslandGenerator::GenerationRoutine(there, "Island"), "Island");
    while (!worker.IsCompleted()) std::this_thread::yield();
    EXPECT_FALSE(worker.Exceptioned());
  }
  ASSERT_TRUE(there->hasLevel);
  EXPECT_EQ(Names(*there->savedWave), Names(*here->savedWave));

  // A fresh worker solves it again from the next seed, as after a broken build.
  const int seed2 = there->seed2;
  ThreadWorker again(IslandGenerator::GenerationRoutine(there, "Island"), "Island");
  while (!again.IsCompleted()) std::this_thread::yield();
  EXPECT_TRUE(there->hasLevel);
  EXPECT_GT(there->seed2, seed2);
}

TEST_F(Kit, StopsASolverThatIsAborted) {
  auto wave = std::make_shared<MultiWave>("Island", Vec3Int(11, 4, 11), 1, 0, 8.0f, 11,
                                          std::vector<std::string>{});
  ThreadWorker worker(IslandGenerator::GenerationRoutine(wave, "Island"), "Island");
  worker.Abort(true);
  EXPECT_TRUE(worker.IsCompleted());
  EXPECT_FALSE(wave->hasLevel);
}

TEST_F(Kit, KeepsSetsToTheirLayers) {
  const struct {
    Vec3Int size;
    Vec3 offset;
    float multiplyMin;
    bool allowed;
  } heights[] = {{{7, 11, 7}, {0, 5, 0}, 0.5f, false}, {{7, 11, 7}, {0, 6, 0}, 0.5f, true}};
  for (const auto& c : heights) {
    const Ref<HeightRules> rule = Make<HeightRules>();
    rule->multiplyMin = c.multiplyMin;
    const MultiWave wave("Island", c.size, 0, 0, 0, 0, {});
    EXPECT_EQ(rule->AllowPlacement(c.offset, PlacementOf("Sea"), wave), c.allowed)
        << fmt::format("{}", c.offset);
  }

  const Ref<ProfileLimits> dome = Make<ProfileLimits>();
  const MultiWave wave("Island", {7, 11, 7}, 0, 0, 0, 0, {});
  EXPECT_TRUE(dome->AllowPlacement({3, 10, 3}, PlacementOf("Sea"), wave));
  EXPECT_FALSE(dome->AllowPlacement({0, 1, 3}, PlacementOf("Sea"), wave));
}

}  // namespace
}  // namespace skerwind
