/*
 * Exercises the island solver and the baked terrain pieces that it lays out. The solver tests
 * build a MultiWave, finish its Setup, run its Generate or Resolve routine and read the outcome
 * from savedWave, seed2, broke and breakReason; Setup has to be done before either routine is
 * called directly. Tests that pit two ways of solving against each other compare layouts as lists
 * of names and offsets. The terrain tests mostly leave the solver out and measure the vertices and
 * triangles of the pieces' meshes. The last one joins both halves: it welds the nav of solved
 * islands into one mesh and looks for gaps in it.
 */
#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <tuple>

#include "engine/content/scenes.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh_renderer.h"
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
    // The beach and the coins asked for follow from the width: a grid 8 wide asks for 5 of beach
    // and 8 coins. Tests that build a wave by hand must pass the same figures if they compare its
    // layout with one from here.
    auto wave = std::make_unique<MultiWave>("Island", size, seed, 0, size.x - 3.0f, size.x, tiles);
    wave->Setup().Finish();
    return wave;
  }

  static std::unique_ptr<MultiWave> Solve(Vec3Int size, int seed, bool church = false) {
    std::unique_ptr<MultiWave> wave = SetUp(size, seed, church);
    wave->Generate().Finish();
    return wave;
  }

  // Looks only at the first module of each placement, so a piece is found by that module's name
  // and not by those of its other shapes. The reference points into the catalogue's own list. An
  // unknown name throws, which fails the test instead of reading past the end.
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

// Counts placed pieces, not cells, so a house over two cells counts once. The prefix takes in all
// names that begin with it.
int Count(const SavedWave& layout, std::string_view prefix) {
  return std::ranges::count_if(
      layout.dominos, [&](const auto& placed) { return NameOf(placed).starts_with(prefix); });
}

// Keeps the order in which the layout holds its pieces, so two lists are equal only if the same
// orientations lie at the same offsets in the same order.
std::vector<std::string> Names(const SavedWave& layout) {
  std::vector<std::string> names;
  for (const auto& placed : layout.dominos) {
    names.push_back(fmt::format("{} {}", placed.orientedModule->name, placed.offset));
  }
  return names;
}

TEST_F(Kit, GroupsItsOrientationsIntoPlacements) {
  EXPECT_EQ(catalogue->all.size(), 410u);
  EXPECT_EQ(catalogue->maxKeyCount, 65);

  // Flat ground looks the same every way round, and comes in three shapes, which the solver
  // takes for one.
  EXPECT_EQ(PlacementOf("Dry1111").modules.size(), 24u);
  EXPECT_FALSE(PlacementOf("Sea").navigable);
  EXPECT_FALSE(PlacementOf("Sea").open);

  // The two cells of a long house lead into each other.
  const Placement& longHouse = PlacementOf("HouseLong");
  ASSERT_EQ(longHouse.Claims().size(), 2u);
  const Claim& first = longHouse.Claims()[0];
  const Vec3Int step = longHouse.Claims()[1].pos - first.pos;
  // The position of the step in `directions` is the side's number, which `mode` and `navigable`
  // are indexed by.
  const int inwards =
      std::ranges::find(Constants::directions, step) - Constants::directions.begin();
  EXPECT_EQ(first.mode[inwards], Claim::Mode::Internal);
  EXPECT_TRUE(first.navigable[inwards]);
  EXPECT_TRUE(longHouse.IsHouse());
  EXPECT_EQ(longHouse.FirstModule()->goldCount, 3);
}

TEST_F(Kit, LaysOutIslandsThatKeepItsRules) {
  // Covers 24 grids. The seed is different for each, from 61 for 6x1 to 114 for 11x4, and the
  // church is asked for when width and height add up to an even number: 7x1 has it, 6x1 has not.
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
          // Flattens the cell with x running fastest, then y, then z. In a grid 6 wide and 2 high,
          // cell (3, 1, 2) gets 3 + 6 * (1 + 2 * 2) = 33. An index outside the grid's cells makes
          // `at` throw.
          ++covered.at(cell.x + width * (cell.y + height * cell.z));
          if (NameOf(placed).starts_with("Wet")) EXPECT_EQ(cell.y, 0) << NameOf(placed);
          if (NameOf(placed).starts_with("Crag")) EXPECT_EQ(cell.y, height - 1) << NameOf(placed);
        }
      }
      // A gap leaves a 0 and an overlap leaves a 2 or more, so either one brings the number of
      // ones below the number of cells.
      EXPECT_EQ(std::ranges::count(covered, 1), std::ssize(covered));

      EXPECT_EQ(Count(layout, "Church"), church ? 1 : 0);
      // The church can stand in for the seed house, so an island needs at least one of the two.
      EXPECT_GE(Count(layout, "HouseSeed") + Count(layout, "Church"), 1);
      EXPECT_LE(Count(layout, "Headland"), 1);
      EXPECT_LE(Count(layout, "Spur"), 1);
      // The limit grows with both measures: 6x1 allows RoundToInt(2.2) = 2 ramps and 11x4 allows
      // RoundToInt(6.2) = 6.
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
    // The placement's bounds are relative to the piece, so they have to be moved to where it was
    // laid before two houses can be compared.
    box.center += placed.offset;
    for (const Bounds& other : houses) {
      if (other.center.y != box.center.y) continue;
      // The space between the boxes along each axis, negative where they overlap on it. Two houses
      // one cell wide, three cells apart in x and level in z, give 3 - 0.5 - 0.5 = 2 in x and -1
      // in z. The larger of the two counts, so a gap of 2 along either axis is enough.
      const Vec3 gap = glm::abs(other.center - box.center) - other.extents - box.extents;
      EXPECT_GE(std::max(gap.x, gap.z), 2) << "houses side by side";
    }
    houses.push_back(box);
  }
  // With fewer than two houses, the loop above would have compared nothing.
  EXPECT_GE(houses.size(), 2u);
}

TEST_F(Kit, CountsLittleBeachOnShoresRoundAHollow) {
  // A straight shore counts 0.4 a face and one round a point 0.28, but the shore of a cell with a
  // single empty column rings a cove or a pond, which longships seldom reach.
  const std::vector<std::pair<std::string_view, float>> shores{
      {"Wet1100", 0.8f}, {"Wet2100", 0.4f}, {"Wet1000", 0.56f}, {"Wet2010", 0.56f},
      {"Wet1110", 0.2f}, {"Wet2110", 0.1f}, {"CragC110", 0.1f}, {"Wet2200", 0.0f}};
  // The figures add up by face: 0.8 is two straight faces at 0.4, and 0.56 is two round ones at
  // 0.28.
  for (const auto& [name, beach] : shores) {
    EXPECT_NEAR(PlacementOf(name).FirstModule()->beachLength, beach, 1e-5f) << name;
  }
}

TEST_F(Kit, GivesTheSameLayoutForTheSameSeeds) {
  const std::unique_ptr<MultiWave> first = Solve({8, 2, 8}, 42);
  const std::unique_ptr<MultiWave> second = Solve({8, 2, 8}, 42);
  EXPECT_EQ(Names(*first->savedWave), Names(*second->savedWave));
  EXPECT_EQ(first->seed2, second->seed2);

  // Asked again, as after a broken build, it moves on to the next seed.
  const int seed2 = first->seed2;
  // Copied out before the next Generate, which puts its own layout in savedWave.
  const std::vector<std::string> before = Names(*first->savedWave);
  first->Generate().Finish();
  EXPECT_GT(first->seed2, seed2);
  EXPECT_NE(Names(*first->savedWave), before);
}

TEST_F(Kit, WavesThatShareTheirSetUpsLayOutWhatEachWouldAlone) {
  struct Island {
    Vec3Int size;
    int seed;
    std::vector<std::string> tiles;
  };
  // In turn, so that each grid's later islands take over the set-up of its first, after that
  // one has made its attempts and reset them; the meadow's carries its house set's rules.
  const Island islands[] = {
      {{8, 2, 8}, 5, {}},          {{9, 3, 9}, 7, {"Meadow"}}, {{8, 2, 8}, 11, {}},
      {{8, 2, 8}, 12, {"Meadow"}}, {{9, 3, 9}, 8, {"Meadow"}}, {{8, 2, 8}, 5, {}},
  };
  struct Outcome {
    int remaining;  ///< After set-up.
    std::vector<std::string> layout, next;
    int seed2, nextSeed2;
  };
  // Solves one island twice over with a wave of its own and notes what came of each solve. The
  // remaining candidates are read between Setup and Generate, since the attempts change that
  // count.
  const auto solve = [](const Island& island, bool shares, bool* tookOver) {
    MultiWave wave("Island", island.size, island.seed, 0, island.size.x - 3.0f, island.size.x,
                   island.tiles);
    // Has to be chosen before Setup runs, as that is the step which takes over another wave's work
    // or does its own.
    wave.sharesSetUp = shares;
    wave.Setup().Finish();
    Outcome outcome{.remaining = wave.RemainingDominos()};
    wave.Generate().Finish();
    outcome.layout = Names(*wave.savedWave);
    outcome.seed2 = wave.seed2;
    // Asked again, as after a broken build: the attempts start from the saved state again.
    wave.Generate().Finish();
    outcome.next = Names(*wave.savedWave);
    outcome.nextSeed2 = wave.seed2;
    *tookOver = wave.tookOverSetUp;
    return outcome;
  };

  std::vector<std::pair<Vec3Int, std::vector<std::string>>> grids;
  for (const Island& island : islands) {
    SCOPED_TRACE(
        fmt::format("{} from {} with {} tile sets", island.size, island.seed, island.tiles.size()));
    bool tookOver = false;
    const Outcome alone = solve(island, false, &tookOver);
    EXPECT_FALSE(tookOver);
    const Outcome shared = solve(island, true, &tookOver);
    // A set-up is taken over when an earlier island had the same size and the same tile sets; the
    // seed plays no part. The third island matches the first and takes over, while the fourth has
    // the same size but adds the meadow, so it starts afresh.
    EXPECT_EQ(tookOver, std::ranges::count(grids, std::pair(island.size, island.tiles)) > 0);
    // Added only after the check, or each island would count itself as an earlier one.
    grids.emplace_back(island.size, island.tiles);
    EXPECT_EQ(shared.remaining, alone.remaining);
    EXPECT_EQ(shared.layout, alone.layout);
    EXPECT_EQ(shared.seed2, alone.seed2);
    EXPECT_EQ(shared.next, alone.next);
    EXPECT_EQ(shared.nextSeed2, alone.nextSeed2);
  }
  // Six islands, but three different pairs of size and tile sets: 8x2x8 without tiles, 8x2x8 with
  // the meadow and 9x3x9 with the meadow.
  EXPECT_EQ(catalogue->setUps->Held(), 3);
}

TEST_F(Kit, TriesAttemptsAheadToTheEndThatItComesToAlone) {
  struct Island {
    Vec3Int size;
    int seed;
    std::vector<std::string> tiles;
    /// Takes over the set-up of the one before it, and starts its lanes with it, on the lanes
    /// that the solves of that set-up left.
    bool shares;
    float beach = -1;  ///< None asks for the grid's width less 3.
    int coins = 0;     ///< None asks for the grid's width.
  };
  const Island islands[] = {
      {{11, 4, 11}, 1, {}, false},         {{11, 4, 11}, 302898, {}, true},
      {{11, 4, 11}, 346169, {}, true},     {{11, 4, 11}, 173085, {}, true, 6, 14},
      {{9, 3, 9}, 7, {"Meadow"}, false},   {{8, 2, 8}, 5, {"Checkpoint"}, true},
      {{13, 5, 13}, 3, {"Cliffs"}, false},
  };
  // What the wave holds after a Generate. The counters and the break reason are in it along with
  // the layout, so trying attempts ahead must leave the same traces as trying them one by one.
  struct Outcome {
    std::vector<std::string> layout;
    int seed2, broke;
    float beach;
    int coins;
    std::string breakReason;
    int remaining;
    // Defaulting this also declares a memberwise ==, which comparing the vectors of outcomes
    // needs.
    auto operator<=>(const Outcome&) const = default;
  };
  const auto solve = [](const Island& island, bool ahead) {
    // Falls back to the grid's own figures where the island names none: the first asks for 8 of
    // beach and 11 coins, the fourth for its own 6 and 14.
    MultiWave wave("Island", island.size, island.seed, 0,
                   island.beach < 0 ? island.size.x - 3.0f : island.beach,
                   island.coins > 0 ? island.coins : island.size.x, island.tiles);
    wave.sharesSetUp = island.shares;
    // The only setting that differs between the two solves of an island. Like sharesSetUp, it is
    // set before Setup.
    wave.attemptsSideBySide = ahead;
    wave.Setup().Finish();
    std::vector<Outcome> outcomes;
    // Asked again, as after a broken build, it starts from the saved state again.
    for (int layout = 0; layout < 2; ++layout) {
      wave.Generate().Finish();
      outcomes.push_back({Names(*wave.savedWave), wave.seed2, wave.broke, wave.beach,
                          wave.coinCount, wave.breakReason, wave.RemainingDominos()});
    }
    return outcomes;
  };
  int resets = 0;
  for (const Island& island : islands) {
    SCOPED_TRACE(fmt::format("{} from {}", island.size, island.seed));
    const std::vector<Outcome> alone = solve(island, false);
    EXPECT_EQ(solve(island, true), alone);
    // Reset raises `broke` by one, so this gathers failed attempts. It reads the count as it
    // stands after the island's second layout.
    resets += alone.back().broke;
    // The helpers may still hold lanes when the solve returns, so the test gives them time. The
    // wait has an upper bound, so lanes that never come back fail the expectation below instead of
    // hanging the test.
    if (island.seed == 302898) {
      // Its lanes go back to the shelf as the helpers let them go, for the next two islands.
      for (int wait = 0; wait < 10'000'000 && catalogue->setUps->LanesKept() == 0; ++wait) {
        std::this_thread::yield();
      }
      EXPECT_GT(catalogue->setUps->LanesKept(), 0);
    }
  }
  // Trying ahead matters only when attempts fail. If nearly all of them succeeded at once, the
  // comparisons above would pass without having tested it.
  EXPECT_GE(resets, 20) << "too few attempts failed to try any ahead";
  EXPECT_LE(catalogue->setUps->LanesKept(), SetUpShelf::kLanesKept);
  catalogue->setUps->Clear();
  EXPECT_EQ(catalogue->setUps->LanesKept(), 0);
}

TEST_F(Kit, StopsTheAttemptsAheadOfAnAbortedSolver) {
  auto wave = std::make_shared<MultiWave>("Island", Vec3Int(11, 4, 11), 346169, 0, 8.0f, 11,
                                          std::vector<std::string>{});
  wave->attemptsSideBySide = true;
  wave->Setup().Finish();
  Routine<GenInfo> generating = wave->Generate();
  // Into the attempts, then dropped between two of them, as an aborted worker drops it.
  for (int step = 0; step < 3 && generating.Step();) ++step;
  // Assigning an empty routine destroys the suspended one where it stands. The wave itself lives
  // on, and the next Generate has to reach a level from the state that this leaves.
  generating = Routine<GenInfo>();
  EXPECT_FALSE(wave->hasLevel);
  wave->Generate().Finish();
  EXPECT_TRUE(wave->hasLevel);
}

TEST_F(Kit, PlacesTheLastCandidateOfACell) {
  const std::unique_ptr<MultiWave> wave = SetUp({6, 1, 6}, 1);
  Slot& slot = wave->GetSlot({3, 0, 3});
  // The pointers are copied out so that the loop below does not walk the slot's own list while
  // candidates are being removed from it.
  std::vector<Domino*> candidates(slot.dominos.begin(), slot.dominos.end());
  ASSERT_GT(candidates.size(), 2u);
  const int remaining = wave->RemainingDominos();

  // Stops one short: of five candidates, the first four are removed. The last is never placed by
  // hand; the slot has to settle on it because nothing else is left.
  for (size_t i = 0; i + 1 < candidates.size(); ++i) {
    EXPECT_TRUE(wave->RemoveDomino(*candidates[i])) << wave->breakReason;
  }
  EXPECT_EQ(slot.domino, candidates.back());
  EXPECT_EQ(wave->StateOf(*candidates.back()), Domino::State::done);
  // The removals alone would leave `remaining` less one for each candidate but the last. With 100
  // remaining and five candidates that is 96, and the count has to be lower still, because
  // settling the cell must rule out candidates in other cells too.
  EXPECT_LT(wave->RemainingDominos(), remaining - std::ssize(candidates) + 1);

  // A reset undoes it all, and moves on to the next seed.
  wave->Reset();
  // The second reset follows with no attempt in between, and still counts: `broke` and `seed2`
  // both go up by one for each call.
  wave->Reset();
  EXPECT_EQ(wave->broke, 2);
  EXPECT_EQ(wave->seed2, 2);
  EXPECT_FALSE(slot.IsDone());
  EXPECT_EQ(wave->RemainingDominos(), remaining);
  for (Domino* candidate : candidates) EXPECT_TRUE(wave->IsIdle(*candidate));
}

TEST_F(Kit, EndsAnAttemptThatHasNothingToGrowWith) {
  // A cell settled in the saved state is not covered after a reset, so once the walkable area
  // reaches it, no candidate there can take it in.
  const std::unique_ptr<MultiWave> wave = SetUp({6, 1, 6}, 3);
  Slot& middle = wave->GetSlot({3, 0, 3});
  const std::vector<Domino*> candidates(middle.dominos.begin(), middle.dominos.end());
  // Leaves flat ground as the cell's only choice by removing every candidate of another piece,
  // which settles the cell.
  for (Domino* candidate : candidates) {
    if (candidate->GetPlacement().FirstModule()->Name() != "Dry1111") {
      ASSERT_TRUE(wave->RemoveDomino(*candidate));
    }
  }
  ASSERT_TRUE(middle.IsDone());
  // Makes the settled cell part of the state that Reset goes back to. Without this, the first
  // Reset below would open the cell again.
  wave->SaveState();

  constexpr int kAttempts = 20;
  constexpr int kMostSteps = 10000;
  bool stuck = false;
  // An attempt may succeed or break for some other reason, so several seeds are tried until one
  // ends for the reason looked for.
  for (int attempt = 0; attempt < kAttempts && !stuck; ++attempt) {
    wave->Reset();
    Routine<bool> steps = wave->Resolve();
    int taken = 0;
    // Step resumes the routine and Current is the value it gave last. The loop ends when the
    // routine is over or gives false, and a false together with the break reason below marks the
    // attempt as stuck. The count of steps turns endless growth into a failure.
    while (steps.Step() && steps.Current())
      ASSERT_LT(++taken, kMostSteps) << "the growth never ends";
    stuck = !steps.Current() && wave->breakReason == "nothing left to grow with";
  }
  EXPECT_TRUE(stuck);
}

TEST_F(Kit, SolvesTheSameOnAWorkerThread) {
  const std::unique_ptr<MultiWave> here = Solve({9, 3, 9}, 77);
  // Given the same figures as Solve works out for a 9x3x9 grid, or the layouts could not be
  // compared. It is held by a shared pointer because the generation routine is handed it as well.
  // Setup is not called here, so the routine has to bring the wave to a level by itself.
  auto there = std::make_shared<MultiWave>("Island", Vec3Int(9, 3, 9), 77, 0, 6.0f, 9,
                                           std::vector<std::string>{});
  {
    // The block ends the worker's life before the test reads what it left in the wave.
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
  // Checked without waiting, so Abort(true) must have brought the worker to its end by the time it
  // returns.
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
    // Half of 11 layers is 5.5, so a piece at layer 5 is refused and one at layer 6 is let in. The
    // waves in this test are never set up: the rules are asked about them as built.
    const Ref<HeightRules> rule = Make<HeightRules>();
    rule->multiplyMin = c.multiplyMin;
    const MultiWave wave("Island", c.size, 0, 0, 0, 0, {});
    EXPECT_EQ(rule->AllowPlacement(c.offset, PlacementOf("Sea"), wave), c.allowed)
        << fmt::format("{}", c.offset);
  }

  const Ref<ProfileLimits> dome = Make<ProfileLimits>();
  const MultiWave wave("Island", {7, 11, 7}, 0, 0, 0, 0, {});
  // The middle column may be filled to the top layer, 10, while a cell on the grid's edge is
  // refused as low as layer 1.
  EXPECT_TRUE(dome->AllowPlacement({3, 10, 3}, PlacementOf("Sea"), wave));
  EXPECT_FALSE(dome->AllowPlacement({0, 1, 3}, PlacementOf("Sea"), wave));
}

// --- The kit's terrain ---

constexpr float kWaterLevel = -0.105f;
constexpr std::array<std::string_view, 4> kParts{"IslandLand", "IslandWater", "IslandNav",
                                                 "IslandCollider"};

/// A part of a piece's terrain, told by its material.
const Mesh* PartOf(const Module& module, std::string_view material) {
  for (const Ref<MeshFilter>& filter : module.meshFilters) {
    const Ref<MeshRenderer> renderer = filter->GetComponent<MeshRenderer>();
    if (renderer && renderer->GetMaterial() && renderer->GetMaterial()->Name() == material) {
      return filter->mesh.Get();
    }
  }
  return nullptr;
}

using Point = std::tuple<long, long, long>;  // In thousandths.

// Rounding lets points be compared exactly despite float noise: 0.49996 and 0.5 both become 500.
Point KeyOf(Vec3 v) {
  return {std::lround(v.x * 1000), std::lround(v.y * 1000), std::lround(v.z * 1000)};
}

/// The highest solid surface under `point`, from the piece's collider.
std::optional<float> GroundUnder(const Mesh& collider, Vec3 point) {
  // Looks at each triangle from above, in x and z, and finds where the point falls in it. Stays
  // empty if no triangle lies under the point.
  std::optional<float> ground;
  const auto& v = collider.Vertices();
  const auto& t = collider.Triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    // Twice the triangle's signed area seen from above. The sign cancels in the divisions below,
    // so triangles of either winding count, and a value near zero would make those divisions
    // useless.
    const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
    if (std::abs(area) < 1e-6f) continue;  // Upright.
    // `u` and `w` are the shares of the edges from a to b and from a to c. With a = (0, 0, 0), b =
    // (1, 1, 0), c = (0, 0, 1) and a point at x 0.25, z 0.5, the area is 1, u is 0.25 and w is
    // 0.5. Their sum is below 1, so the point is inside, and the height is 0 + 0.25 * 1 + 0.5 * 0
    // = 0.25.
    const float u = ((point.x - a.x) * (c.z - a.z) - (c.x - a.x) * (point.z - a.z)) / area;
    const float w = ((b.x - a.x) * (point.z - a.z) - (point.x - a.x) * (b.z - a.z)) / area;
    // The slack keeps a point on an edge shared by two triangles from slipping between them.
    if (u < -1e-4f || w < -1e-4f || u + w > 1 + 1e-4f) continue;
    const float y = a.y + u * (b.y - a.y) + w * (c.y - a.y);
    // Surfaces above the point, such as an overhang, are ignored. The 0.01 of slack still takes in
    // one at the point's own height.
    if (y <= point.y + 0.01f && (!ground || y > *ground)) ground = y;
  }
  return ground;
}

TEST_F(Kit, WalksOnEveryPieceAboveItsGround) {
  // Every shape of every piece.
  std::set<const Module*> modules;
  std::vector<std::pair<const Module*, const Placement*>> pieces;
  for (const Placement& placement : catalogue->all) {
    for (const OrientedModule& oriented : placement.modules) {
      // Orientations share modules, so the set lets each module through once, paired with the
      // first placement that holds it.
      if (modules.insert(oriented.module.Get()).second) {
        pieces.emplace_back(oriented.module.Get(), &placement);
      }
    }
  }
  EXPECT_EQ(modules.size(), 219u);
  for (const auto& [piece, placement] : pieces) {
    const Module& module = *piece;
    SCOPED_TRACE(module.Name());
    const Mesh* nav = PartOf(module, "IslandNav");
    const Mesh* collider = PartOf(module, "IslandCollider");
    if (!nav) continue;
    ASSERT_TRUE(collider);
    const auto& v = nav->Vertices();
    const auto& t = nav->Triangles();
    // The budget goes by cells: 18 triangles for a piece of one cell, 36 for one of two.
    EXPECT_LE(t.size() / 3, 18 * placement->Claims().size());
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      // The y of this product is twice the triangle's area seen from above, positive when it faces
      // up. One check thus catches both a wrong winding and a sliver.
      const Vec3 up = Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      EXPECT_GT(up.y, 0.01f) << "a nav triangle faces down, or has no area, at "
                             << fmt::format("{}", v[t[i]]);
    }
    for (const Vec3& vertex : v) {
      const std::optional<float> ground = GroundUnder(*collider, vertex);
      ASSERT_TRUE(ground) << "nothing solid under " << fmt::format("{}", vertex);
      const float lift = vertex.y - *ground;
      // Beaches run out at the ground's own height; all else is lifted off it.
      const bool beach = std::abs(*ground) < 0.01f && std::abs(lift) < 0.005f;
      // Nav off the beach has to lie between 0.07 and 0.11 above the ground.
      EXPECT_TRUE(beach || std::abs(lift - 0.09f) < 0.02f)
          << fmt::format("{}", vertex) << " lies " << lift << " above";
    }
  }
}

TEST_F(Kit, GivesShoresAndCliffsShapesOfTheirOwn) {
  // A straight beach, a sea cliff, a terrace's lip, a point and a crag.
  for (const std::string_view name : {"Wet1100", "Wet2200", "Dry1100", "Wet2000", "CragCC11"}) {
    SCOPED_TRACE(name);
    const Placement& placement = PlacementOf(name);
    std::vector<const Module*> shapes;
    for (const OrientedModule& oriented : placement.modules) {
      // Several orientations use the same module, so only modules not seen before are kept.
      if (std::ranges::find(shapes, oriented.module.Get()) == shapes.end()) {
        shapes.push_back(oriented.module.Get());
      }
    }
    ASSERT_EQ(shapes.size(), 3u);
    // The outline moves inside the cell: some point of the land lies far from where it lies in
    // the other shapes.
    for (size_t i = 0; i < shapes.size(); ++i) {
      const auto& a = PartOf(*shapes[i], "IslandLand")->Vertices();
      // Each shape is set against the next, and the last against the first, so three shapes make
      // three pairs.
      const auto& b = PartOf(*shapes[(i + 1) % shapes.size()], "IslandLand")->Vertices();
      float furthest = 0;
      // For each point of one shape, finds the nearest point of the other, and keeps the largest
      // of those distances. A shape that merely repeated the other would give 0.
      for (const Vec3& p : a) {
        float nearest = std::numeric_limits<float>::max();
        for (const Vec3& q : b) nearest = std::min(nearest, Length(p - q));
        furthest = std::max(furthest, nearest);
      }
      EXPECT_GT(furthest, 0.04f) << shapes[i]->Name();
    }
  }
}

TEST_F(Kit, LeavesTheTopsOfCragsApartForTrees) {
  // Nobody walks over a crag, but its top has nav of its own, cut off from the ground round it,
  // which the island's woods grow on.
  const Mesh* nav = PartOf(*PlacementOf("CragC111").FirstModule(), "IslandNav");
  ASSERT_TRUE(nav);
  std::set<int> onRock, onGround;
  const auto& v = nav->Vertices();
  const auto& t = nav->Triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    // A triangle is rock only if all three corners are above 0.2; any other counts as ground,
    // including one that climbs from ground to rock. Such a triangle would put a corner in both
    // sets or close to both, and the distance check below would fail.
    const bool rock = v[t[i]].y > 0.2f && v[t[i + 1]].y > 0.2f && v[t[i + 2]].y > 0.2f;
    for (int k = 0; k < 3; ++k) (rock ? onRock : onGround).insert(t[i + k]);
  }
  EXPECT_FALSE(onRock.empty());
  EXPECT_FALSE(onGround.empty());
  for (const int rock : onRock) {
    for (const int ground : onGround) {
      EXPECT_GT(Length(v[rock] - v[ground]), 0.2f) << fmt::format("{}", v[rock]);
    }
  }
}

TEST_F(Kit, LaysAClimbAsOneWalkwayBetweenItsTilesForTheRoads) {
  // The island's roads follow the walkways one triangle wide: all three corners on the border.
  for (const std::string_view name :
       {"RampGentle", "RampSkewed", "RampSteep", "StairsStraight", "StairsCut"}) {
    SCOPED_TRACE(name);
    const Mesh* nav = PartOf(*PlacementOf(name).FirstModule(), "IslandNav");
    ASSERT_TRUE(nav);
    const auto& v = nav->Vertices();
    const auto& t = nav->Triangles();
    std::map<std::pair<int, int>, int> uses;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      for (int k = 0; k < 3; ++k) {
        const int a = t[i + k], b = t[i + (k + 1) % 3];
        // The smaller index goes first, so two triangles that run along a shared edge in opposite
        // directions count towards the same entry. An edge counted once therefore has a triangle
        // on one side only and lies on the border.
        ++uses[{std::min(a, b), std::max(a, b)}];
      }
    }
    std::set<int> border;
    for (const auto& [edge, count] : uses) {
      if (count == 1) border.insert({edge.first, edge.second});
    }
    int across = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      if (!border.contains(t[i]) || !border.contains(t[i + 1]) || !border.contains(t[i + 2])) {
        continue;
      }
      // The piece's own faces are border only here, where it stands alone.
      const auto [nearest, furthest] = std::minmax({v[t[i]].z, v[t[i + 1]].z, v[t[i + 2]].z});
      // The climb's two cells run from -0.5 to 1.5 in z, so this leaves out triangles that touch
      // either end.
      if (nearest < -0.49f || furthest > 1.49f) continue;
      const auto [low, high] = std::minmax({v[t[i]].x, v[t[i + 1]].x, v[t[i + 2]].x});
      // Adds one for each triangle wider than 0.8 in x. A quad is two triangles, and there is one
      // quad at each of the two cells' middle lines, which makes the 4 expected below.
      across += high - low > 0.8f;
    }
    EXPECT_EQ(across, 4) << "a quad where the climb crosses each of its cells' middle lines";
    // The tiles of the climb keep their corners: the foot, the middle and the top.
    for (const float z : {-0.5f, 0.5f, 1.5f}) {
      EXPECT_TRUE(std::ranges::any_of(v, [&](const Vec3& p) {
        return std::abs(p.x - 0.5f) < 1e-3f && std::abs(p.z - z) < 1e-3f;
      })) << z;
    }
  }
}

TEST_F(Kit, GivesPiecesThatMayMeetTheSameFaces) {
  // What each part has on each face, by the face's side and key. Pieces whose faces have equal
  // keys may stand side by side in any orientation, so what lies on those faces must agree.
  struct Face {
    std::set<Point> points;
    std::string owner;
  };
  // Holds the first face met for each part, side and key; later ones are compared with it. Faces
  // with no points are stored too, so a piece that lacks a part clashes with one of the same key
  // that shows it there.
  std::map<std::tuple<int, int, int>, Face> faces;
  for (const Placement& placement : catalogue->all) {
    for (const OrientedModule& oriented : placement.modules) {
      const Mat4 matrix = oriented.settings.Matrix();
      const bool wet = PartOf(*oriented.module, "IslandWater") != nullptr;
      for (int part = 0; part < std::ssize(kParts); ++part) {
        const Mesh* mesh = PartOf(*oriented.module, kParts[part]);
        std::vector<Vec3> points;
        if (mesh) {
          for (const Vec3& v : mesh->Vertices()) {
            // The sea hides what lies under it, such as sand that runs out at a face.
            if (kParts[part] == "IslandLand" && wet && v.y < kWaterLevel) continue;
            points.push_back(MultiplyPoint(matrix, v));
          }
        }
        for (const Claim& claim : oriented.claims) {
          for (int side = 0; side < Constants::sideCount; ++side) {
            // Faces between two cells of a piece, or buried in rock, show nothing.
            if (claim.mode[side] == Claim::Mode::Internal ||
                claim.mode[side] == Claim::Mode::Inside) {
              continue;
            }
            const Vec3 direction(Constants::directions[side]);
            // Cells are one unit wide and centred on whole coordinates, so a face's centre lies
            // half a step from its cell.
            const Vec3 centre = Vec3(claim.pos) + 0.5f * direction;
            Face face{.owner = oriented.name};
            for (const Vec3& p : points) {
              // Measured from the face's centre, so faces of different cells can be compared. For
              // cell (0, 0, 1) and direction (1, 0, 0) the centre is (0.5, 0, 1), and a vertex at
              // (0.5, 0.25, 1.5) gives (0, 0.25, 0.5): it lies in the face's plane, within half a
              // cell, and is stored as (0, 250, 500).
              const Vec3 d = p - centre;
              const Vec3 across = d - direction * Dot(d, direction);
              if (std::abs(Dot(d, direction)) > 1e-3f) continue;
              if (std::max({std::abs(across.x), std::abs(across.y), std::abs(across.z)}) > 0.501f)
                continue;
              face.points.insert(KeyOf(d));
            }
            // Leaves an entry that is already there untouched, so `found` is the earlier face and
            // `added` tells whether there was one.
            const auto [found, added] = faces.try_emplace({part, side, claim.keys[side]}, face);
            if (!added && found->second.points != face.points) {
              ADD_FAILURE() << kParts[part] << ": " << face.owner << " and " << found->second.owner
                            << " differ on side " << side << " of key " << claim.keys[side];
            }
          }
        }
      }
    }
  }
  int pairs = 0;
  for (const auto& [where, face] : faces) {
    const auto [part, side, key] = where;
    // Where two pieces meet, one shows this side and the other the opposite one. Both sets of
    // points are measured from the same spot, the centre of the shared face, so they have to be
    // equal without any mirroring.
    const auto other = faces.find({part, Constants::opposites[side], key});
    if (other == faces.end()) continue;
    ++pairs;
    EXPECT_EQ(face.points, other->second.points)
        << kParts[part] << ": " << face.owner << " side " << side << " meets "
        << other->second.owner << " with a crack";
  }
  // Guards against a run in which hardly any faces found a partner and the loop compared next to
  // nothing.
  EXPECT_GT(pairs, 100);
}

/// Nav triangles of a whole island, welded as the navigation mesh welds them.
struct WeldedNav {
  std::vector<Vec3> vertices;
  std::vector<std::array<int, 3>> triangles;
  std::map<std::tuple<long, long, long>, std::vector<int>> grid;

  // Returns the index of a vertex within 0.01 of the point, or adds the point as a new one. The
  // first match wins and keeps its own position, so vertices with different indices are always
  // more than 0.01 apart.
  int Weld(Vec3 p) {
    const auto cell = [](float value) { return std::lround(std::floor(value / 0.05f)); };
    const long cx = cell(p.x), cy = cell(p.y), cz = cell(p.z);
    // Two points close enough to weld may fall into neighbouring buckets: 0.049 goes to bucket 0
    // and 0.051 to bucket 1. Buckets are 0.05 wide, more than the welding distance, so one step
    // each way is enough.
    for (long x = cx - 1; x <= cx + 1; ++x) {
      for (long y = cy - 1; y <= cy + 1; ++y) {
        for (long z = cz - 1; z <= cz + 1; ++z) {
          const auto found = grid.find({x, y, z});
          if (found == grid.end()) continue;
          for (const int index : found->second) {
            if (Length(vertices[index] - p) <= 0.01f) return index;
          }
        }
      }
    }
    vertices.push_back(p);
    grid[{cx, cy, cz}].push_back(static_cast<int>(vertices.size()) - 1);
    return static_cast<int>(vertices.size()) - 1;
  }
};

TEST_F(Kit, LeavesNoCrackInTheNavigationOfAnIsland) {
  for (const Vec3Int& size : {Vec3Int(6, 1, 6), Vec3Int(9, 3, 9), Vec3Int(11, 4, 11)}) {
    SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
    const std::unique_ptr<MultiWave> wave = Solve(size, size.x + size.y);
    ASSERT_TRUE(wave->hasLevel);
    const SavedWave& layout = *wave->savedWave;
    WeldedNav nav;
    for (const auto& placed : layout.dominos) {
      const Mesh* mesh = PartOf(*placed.orientedModule->module, "IslandNav");
      if (!mesh) continue;
      const Mat4 matrix = layout.PlacementMatrix(placed);
      const bool flipped = placed.orientedModule->settings.GetFlipped();
      const auto& t = mesh->Triangles();
      for (size_t i = 0; i + 2 < t.size(); i += 3) {
        std::array<int, 3> triangle;
        for (int k = 0; k < 3; ++k)
          triangle[k] = nav.Weld(MultiplyPoint(matrix, mesh->Vertices()[t[i + k]]));
        // A mirrored placement turns the winding round. Swapping two corners turns it back, or its
        // triangles would seem to face down.
        if (flipped) std::swap(triangle[1], triangle[2]);
        const Vec3 up = Cross(nav.vertices[triangle[1]] - nav.vertices[triangle[0]],
                              nav.vertices[triangle[2]] - nav.vertices[triangle[0]]);
        EXPECT_GT(up.y, 0) << "a placed nav triangle faces down at "
                           << fmt::format("{}", nav.vertices[triangle[0]]);
        nav.triangles.push_back(triangle);
      }
    }
    // An island without any nav would pass every check below.
    ASSERT_FALSE(nav.triangles.empty());
    std::map<std::pair<int, int>, int> uses;
    for (const auto& triangle : nav.triangles) {
      for (int k = 0; k < 3; ++k) {
        const int a = triangle[k], b = triangle[(k + 1) % 3];
        ++uses[{std::min(a, b), std::max(a, b)}];
      }
    }
    // A crack shows as two border edges over one another; a T-junction as a border edge with a
    // vertex along it.
    std::map<std::tuple<long, long, long>, std::vector<std::pair<int, int>>> borders;
    for (const auto& [edge, count] : uses) {
      // A surface has at most two triangles at an edge; a third would mean that pieces overlap or
      // that a wall of nav stands on the ground.
      EXPECT_LE(count, 2) << "an edge with three triangles at "
                          << fmt::format("{}", nav.vertices[edge.first]);
      if (count != 1) continue;
      const Vec3 middle = (nav.vertices[edge.first] + nav.vertices[edge.second]) / 2.0f;
      // Files border edges by their middles in steps of 0.05: a middle at x 1.23 gives 24.6 and
      // goes to 25. The search below looks one step to each side, which covers the 0.02 within
      // which two middles count as a crack.
      borders[{std::lround(middle.x * 20), std::lround(middle.y * 20), std::lround(middle.z * 20)}]
          .push_back(edge);
    }
    for (const auto& [edge, count] : uses) {
      if (count != 1) continue;
      const Vec3 a = nav.vertices[edge.first], b = nav.vertices[edge.second];
      const Vec3 middle = (a + b) / 2.0f;
      const long mx = std::lround(middle.x * 20), my = std::lround(middle.y * 20),
                 mz = std::lround(middle.z * 20);
      for (long x = mx - 1; x <= mx + 1; ++x) {
        for (long y = my - 1; y <= my + 1; ++y) {
          for (long z = mz - 1; z <= mz + 1; ++z) {
            const auto found = borders.find({x, y, z});
            if (found == borders.end()) continue;
            for (const auto& other : found->second) {
              // The edge finds itself in its own bucket.
              if (other == edge) continue;
              const Vec3 otherMiddle =
                  (nav.vertices[other.first] + nav.vertices[other.second]) / 2.0f;
              EXPECT_GT(Length(otherMiddle - middle), 0.02f)
                  << "a crack at " << fmt::format("{}", middle);
            }
          }
        }
      }
      const Vec3 along = b - a;
      for (const Vec3& v : nav.vertices) {
        // How far along the edge the vertex falls, 0 at `a` and 1 at `b`. The edge's two ends are
        // welded vertices more than 0.01 apart, so the divisor is not zero.
        const float t = Dot(v - a, along) / Dot(along, along);
        // Leaves out the edge's own ends and whatever lies beyond them.
        if (t < 0.02f || t > 0.98f) continue;
        // Measures from the vertex to the nearest point of the edge. On an edge from (0, 0, 0) to
        // (1, 0, 0), a vertex at (0.5, 0, 0.003) is 0.003 away and fails: it splits the
        // neighbour's side but not this one, so the two do not join.
        EXPECT_GT(Length(a + along * t - v), 0.005f) << "a T-junction at " << fmt::format("{}", v);
      }
    }
  }
}

}  // namespace
}  // namespace skerwind
