/*
 * Checks how rules attached to sets of pieces weigh, cap and rule out candidates while an island
 * is put together. A fixture's constructor loads a small catalogue from scene text, and the
 * PlacementManager that comes with it is shared by the whole test. A MultiWave built and set up
 * after that holds the candidates of each cell; tests place some by hand, then look at which
 * others are still idle or how their scores moved. Tests that change a rule's settings do so
 * before they build the wave. The props tests at the end need no wave and lay a SavedWave out as
 * scene objects instead.
 */
#include <fmt/format.h>

#include <limits>

#include "engine/content/scenes.h"
#include "engine/physics/collider.h"
#include "game/islandgen/modules/module.h"
#include "game/islandgen/modules/placement_manager.h"
#include "game/islandgen/rules/max_count.h"
#include "game/islandgen/rules/no_mirrors.h"
#include "game/islandgen/solver/multi_wave.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

/// The sea and four pieces that fit anywhere it does, none of them walkable. "Blocks" holds the
/// rock and the stack, "Heavy" the rock again and "Apart" the post, the stack and the hut. The hut
/// is a house of the "Huts", which take part only where a level names them.
constexpr std::string_view kBlocks = R"(
name: Blocks
objects:
  - name: Catalogue
    components:
      PlacementManager: {moduleSetContainer: Sets, lowEdge: Sets/Sea,
                         allModules: [Pieces/Sea, Pieces/Rock, Pieces/Stack, Pieces/Hut,
                                     Pieces/Post]}
    children:
      - name: Pieces
        children:
          - {name: Sea, extends: BlockPiece}
          - {name: Rock, extends: BlockPiece, position: [3, 0, 0]}
          - {name: Stack, extends: BlockPiece, position: [6, 0, 0]}
          - name: Hut
            extends: BlockPiece
            position: [9, 0, 0]
            children:
              - name: House
                components:
                  House: {coinCount: 2}
          - {name: Post, extends: BlockPiece, position: [12, 0, 0]}
      - name: Sets
        children:
          - name: Sea
            components:
              ModuleSet: {bounds: [{center: [0, 0, 0], extents: 0.25}]}
              EdgeModules:
          - name: Blocks
            components:
              ModuleSet: {bounds: [{center: [3, 0, 0], extents: 0.25},
                                   {center: [6, 0, 0], extents: 0.25}]}
              ScoreModifier: {score: 2}
              MaxCount: {mode: Set, maxCount: 2}
          - name: Apart
            components:
              ModuleSet: {bounds: [{center: [12, 0, 0], extents: 0.25},
                                   {center: [6, 0, 0], extents: 0.25},
                                   {center: [9, 0, 0], extents: 0.25}]}
              NotNextToSelf: {mode: Self, innerWidth: 2, outerWidth: 3}
          - name: Heavy
            components:
              ModuleSet: {bounds: [{center: [3, 0, 0], extents: 0.25}]}
              ScoreModifier: {score: 3}
          - name: Huts
            components:
              ModuleSet: {defaultMode: Disabled, bounds: [{center: [9, 0, 0], extents: 0.25}]}
              HouseSet:
)";

// One cell with the same edge at the middle of its four upright faces, each shrunk to a point
// since v0 equals v1. Quarter turns and mirrorings map these four points onto each other, so the
// piece looks alike every way round and a cell's neighbours never decide what fits. That leaves
// the rules as the thing that closes a cell.
constexpr std::string_view kBlockPiece = R"(
name: BlockPiece
components:
  Module:
    cells:
      - edges:
          - {extraString: water, side: [0, 0, 1], v0: [0, 0, 0.5], v1: [0, 0, 0.5]}
          - {extraString: water, side: [1, 0, 0], v0: [0.5, 0, 0], v1: [0.5, 0, 0]}
          - {extraString: water, side: [0, 0, -1], v0: [0, 0, -0.5], v1: [0, 0, -0.5]}
          - {extraString: water, side: [-1, 0, 0], v0: [-0.5, 0, 0], v1: [-0.5, 0, 0]}
)";

/// What the tests ask of a wave over a small catalogue.
class SmallCatalogue : public test::EngineTest {
 protected:
  SmallCatalogue(std::string_view piece, std::string_view scene, const std::string& name)
      : SmallCatalogue({piece}, scene, name) {}
  // The order matters: the scene's pieces extend the templates by name, so templates and scene are
  // both added before the load. Derived fixtures may ask for PlacementManager::Instance() in their
  // own constructor bodies, because this one has finished by then.
  SmallCatalogue(std::initializer_list<std::string_view> pieces, std::string_view scene,
                 const std::string& name) {
    for (const std::string_view piece : pieces) AddContent("templates", std::string(piece));
    AddContent("scenes", std::string(scene));
    Scenes::Load(name);
  }

  /// A wave set up on a grid of `width` × 1 × `width`, with the huts unless asked.
  static std::unique_ptr<MultiWave> Wave(int width, bool huts = true, float minimumBeach = 0) {
    // Sets named here take part even if their default mode is Disabled, as that of "Huts" is in
    // kBlocks. Catalogues without such a set pass `huts` as false.
    std::vector<std::string> tiles;
    if (huts) tiles.push_back("Huts");
    // The 1 and the 0 after the size are the two seeds, fixed so that runs can be compared.
    auto wave = std::make_unique<MultiWave>("Island", Vec3Int(width, 1, width), 1, 0, minimumBeach,
                                            0, tiles);
    // Setup is a routine, so it has to be run to its end before the slots are searched for
    // candidates.
    wave->Setup().Finish();
    return wave;
  }

  // Gives the first candidate whose placement starts with a module of that name, or null. Two
  // consequences: a piece that shares a placement behind another one is not found by its own name,
  // and a candidate that has been ruled out is still found, so finding one does not mean that it
  // may be placed.
  static Domino* Find(MultiWave& wave, Vec3Int cell, std::string_view piece) {
    for (Domino* domino : wave.GetSlot(cell).dominos) {
      if (domino->GetPlacement().FirstModule()->Name() == piece) return domino;
    }
    return nullptr;
  }

  // A piece that takes no part in the wave has no candidate and counts as closed, just like one
  // that was ruled out or already placed.
  static bool Open(MultiWave& wave, Vec3Int cell, std::string_view piece) {
    const Domino* domino = Find(wave, cell, piece);
    return domino && wave.IsIdle(*domino);
  }

  /// The cells where `piece` may still go.
  static int OpenCells(MultiWave& wave, std::string_view piece) {
    // Looks at the bottom layer alone, which is the whole grid for waves made by Wave(). Each open
    // cell adds 1, as the bool converts to a number.
    int open = 0;
    for (int x = 0; x < wave.size.x; ++x) {
      for (int z = 0; z < wave.size.z; ++z) open += Open(wave, {x, 0, z}, piece);
    }
    return open;
  }
};

class SetRules : public SmallCatalogue {
 protected:
  SetRules() : SmallCatalogue(kBlockPiece, kBlocks, "Blocks") {
    // The rule is part of the loaded catalogue, so changes made through this handle hold for the
    // waves that the test builds next. The scene has a single MaxCount, which leaves no doubt
    // about which one is found.
    maxCount = PlacementManager::Instance()->GetComponentInChildren<MaxCount>();
  }

  Ref<MaxCount> maxCount;
};

TEST_F(SetRules, WeighTheirMembersByEverySetTheyAreIn) {
  // Pieces of equal shape share a placement if they are in the same sets. Here no two are: the
  // rock is in Blocks and Heavy, the stack in Blocks and Apart, the hut in Apart and Huts, the
  // post in Apart, and the sea in its own.
  EXPECT_EQ(PlacementManager::Instance()->all.size(), 5u) << "one shape, but in other sets";
  const std::unique_ptr<MultiWave> wave = Wave(5);
  const struct {
    std::string_view piece;
    float score;
  } weights[] = {
      {"Sea", 1},
      {"Stack", 2},
      {"Rock", 2 * 3},  // in two weighted sets
      {"Hut", 1.1f},    // a house of one cell on the only layer
  };
  for (const auto& weight : weights) {
    // The weights of the sets multiply: the rock gets 2 from Blocks and 3 from Heavy, so 6, while
    // the stack gets 2 from Blocks and nothing more from Apart. The default score is read because
    // `score` also depends on the seeds.
    EXPECT_FLOAT_EQ(Find(*wave, {2, 0, 2}, weight.piece)->defaultScore, weight.score)
        << weight.piece;
  }
}

TEST_F(SetRules, MakeAHouseLessLikelyNearItsLike) {
  const std::unique_ptr<MultiWave> wave = Wave(7);
  // Scores are drawn from the seeds here, so this comes before the values that the later ones are
  // compared with.
  wave->InitializeSeed();
  const auto scoreAt = [&](Vec3Int cell) { return Find(*wave, cell, "Hut")->score; };
  // Distance goes by the larger of the x and z steps from the hut at (0, 0): (4, 4) is four cells
  // away and (6, 6) six. The scores differ from cell to cell, so each is compared with its own
  // earlier value.
  const float near = scoreAt({4, 0, 4}), far = scoreAt({6, 0, 6});
  // The rock stands right beside the coming hut, closer than either of the others, so an unchanged
  // score can't be put down to distance.
  const float rock = Find(*wave, {1, 0, 1}, "Rock")->score;
  ASSERT_TRUE(wave->Place(*Find(*wave, {0, 0, 0}, "Hut")));
  EXPECT_FLOAT_EQ(scoreAt({4, 0, 4}), near * 0.4f) << "four cells away";
  EXPECT_FLOAT_EQ(scoreAt({6, 0, 6}), far) << "six cells away";
  EXPECT_FLOAT_EQ(Find(*wave, {1, 0, 1}, "Rock")->score, rock) << "not a house";
}

// The placement that reaches the cap closes what is left of the set. With a cap of 3 two rocks
// leave it open and the third closes it; caps of 1 and 0 both close with the first. In Set mode
// the stack, a member of the same set, goes with the rock, and in Self mode it stays.
TEST_F(SetRules, CapHowOftenASetIsPlaced) {
  const struct {
    MaxCount::Mode mode;
    int maxCount;
    int placedBeforeTheCap;  // rocks placed, one by one, while the set stays open
    bool stacksLeft;         // once the cap is reached
  } caps[] = {
      {MaxCount::Mode::Set, 3, 2, false},
      {MaxCount::Mode::Set, 1, 0, false},
      {MaxCount::Mode::Set, 0, 0, false},  // the first is always allowed
      {MaxCount::Mode::Self, 2, 1, true},  // only the rock's own kind is counted
  };
  for (const auto& cap : caps) {
    SCOPED_TRACE(fmt::format("mode {} max {}", static_cast<int>(cap.mode), cap.maxCount));
    // Set before the wave is built, which then runs under this row's cap.
    maxCount->mode = cap.mode;
    maxCount->maxCount = cap.maxCount;
    const std::unique_ptr<MultiWave> wave = Wave(7);
    const int cells = 7 * 7;
    for (int i = 0; i < cap.placedBeforeTheCap; ++i) {
      ASSERT_TRUE(wave->Place(*Find(*wave, {i * 2, 0, 0}, "Rock")));
      // A placed rock takes only its own cell: of 49, the first leaves 48 open and the second 47.
      EXPECT_EQ(OpenCells(*wave, "Rock"), cells - i - 1);
    }
    // The far corner is clear of the rocks above, which stand at x 0 and 2 in the first row, so
    // its candidate is still undecided in every case.
    ASSERT_TRUE(wave->Place(*Find(*wave, {6, 0, 6}, "Rock")));
    EXPECT_EQ(OpenCells(*wave, "Rock"), 0);
    EXPECT_EQ(OpenCells(*wave, "Stack") > 0, cap.stacksLeft);
    // The sea is in none of the capped sets and loses just the decided cells: 49 − 2 − 1 = 46 in
    // the first case.
    EXPECT_EQ(OpenCells(*wave, "Sea"), cells - cap.placedBeforeTheCap - 1);

    // A reset counts afresh.
    wave->Reset();
    // The same candidate can be placed a second time, so the reset has reopened it. If the count
    // were carried over, the case with a cap of 3 would already be closed after this one rock;
    // counted from zero, it is still open.
    ASSERT_TRUE(wave->Place(*Find(*wave, {6, 0, 6}, "Rock")));
    EXPECT_EQ(OpenCells(*wave, "Rock") > 0, cap.placedBeforeTheCap > 0);
  }
}

// The cap is maxCount plus width and height times their coefficients. The sums of the first four
// rows are 7.5, 6.5, 4.5 and 5.5, which round to 8, 6, 4 and 6; rounding halves up would give 7
// and 5 in the second and third. The last is 4 − 5 = −1, and still lets one piece stand.
TEST_F(SetRules, GrowTheirCapWithTheGridRoundingHalvesToEven) {
  const struct {
    int width;
    float widthCoefficient, heightCoefficient;
    int cap;  ///< Placements of the set before none of it is left.
  } caps[] = {
      {7, 0.5f, 0, 8},   // 3.5 + 4
      {5, 0.5f, 0, 6},   // 2.5 + 4
      {5, 0, 0.5f, 4},   // 4 + 0.5 for the one layer
      {5, 0, 1.5f, 6},   // 4 + 1.5
      {5, -1.0f, 0, 1},  // nothing left: the first still stands
  };
  for (const auto& c : caps) {
    SCOPED_TRACE(
        fmt::format("{} wide, {} and {}", c.width, c.widthCoefficient, c.heightCoefficient));
    maxCount->mode = MaxCount::Mode::Set;
    maxCount->maxCount = 4;
    maxCount->widthCoefficient = c.widthCoefficient;
    maxCount->heightCoefficient = c.heightCoefficient;
    const std::unique_ptr<MultiWave> wave = Wave(c.width);
    int placed = 0;
    // Fills the grid row by row until a rock is refused. As the pieces fit next to each other
    // anywhere, an undecided cell is closed by the cap and not by a neighbour, and the number
    // placed is the cap itself.
    for (int cell = 0; cell < c.width * c.width; ++cell) {
      Domino* rock = Find(*wave, {cell % c.width, 0, cell / c.width}, "Rock");
      if (!rock || !wave->IsIdle(*rock)) break;
      ASSERT_TRUE(wave->Place(*rock));
      ++placed;
    }
    EXPECT_EQ(placed, c.cap);
    EXPECT_EQ(OpenCells(*wave, "Stack"), 0) << "the set's other member is gone too";
  }
}

TEST_F(SetRules, ClearARingRoundAPlacedPiece) {
  // Nine cells wide with the post in the middle, so that four steps in each direction are still on
  // the grid.
  const std::unique_ptr<MultiWave> wave = Wave(9);
  ASSERT_TRUE(wave->Place(*Find(*wave, {4, 0, 4}, "Post")));
  const struct {
    Vec3Int cell;
    std::string_view piece;
    bool open;
  } cells[] = {
      {{5, 0, 4}, "Post", true},                              // within the inner width
      {{6, 0, 6}, "Post", true},                              // two away, corner to corner
      {{7, 0, 4}, "Post", false},                             // three away: the ring
      {{1, 0, 7}, "Post", false}, {{8, 0, 4}, "Post", true},  // four away, past the outer width
      {{7, 0, 4}, "Stack", true},  // another member, and the mode counts only the post's kind
      {{7, 0, 4}, "Rock", true},
  };
  for (const auto& c : cells) {
    // The larger of the x and z steps is what counts: (6, 6) is two away and open, while (1, 7) is
    // three away on both axes and closed, although in a straight line it lies more than four off.
    // Closed means further than the inner width of 2 and no further than the outer width of 3.
    EXPECT_EQ(Open(*wave, c.cell, c.piece), c.open)
        << c.piece << " at " << c.cell.x << "," << c.cell.z;
  }
}

TEST_F(SetRules, DrawTheSameScoresForSeedsThatAddUpTheSameRoundTheRange) {
  // A campaign's seeds take every int, and their sum wraps round.
  const auto scores = [](int seed, int seed2) {
    MultiWave wave("Island", {5, 1, 5}, seed, seed2, 0, 0, {"Huts"});
    wave.Setup().Finish();
    wave.InitializeSeed();
    std::vector<float> drawn;
    // The scores are listed in the order of the queue, so equal lists mean that the queues are in
    // the same order too.
    for (const Domino* domino : wave.guessQueue) drawn.push_back(domino->score);
    return drawn;
  };
  constexpr int kMost = std::numeric_limits<int>::max();
  constexpr int kLeast = std::numeric_limits<int>::min();
  // The greatest int plus 1 wraps to the least, which is also the sum on the right. Twice the
  // greatest wraps to −2 in the next check, and the last pair's sums are one apart, which shows
  // that the seeds matter at all.
  EXPECT_EQ(scores(kMost, 1), scores(kLeast, 0));
  EXPECT_EQ(scores(kMost, kMost), scores(-2, 0));
  EXPECT_NE(scores(kMost, 2), scores(kLeast, 0));
}

TEST_F(SetRules, PlacingOneRuledOutChangesNothing) {
  const std::unique_ptr<MultiWave> wave = Wave(5);
  Domino& rock = *Find(*wave, {2, 0, 2}, "Rock");
  // Deciding the cell for the rock rules out its other candidates, the stack among them.
  ASSERT_TRUE(wave->Place(rock));
  const int remaining = wave->RemainingDominos();
  // Placing a candidate that is already ruled out reports success, so the result alone does not
  // tell that the piece now stands. The slot's domino, the count taken after the rock and the
  // unbroken state show that nothing moved.
  EXPECT_TRUE(wave->Place(*Find(*wave, {2, 0, 2}, "Stack")));
  EXPECT_EQ(wave->GetSlot({2, 0, 2}).domino, &rock);
  EXPECT_EQ(wave->RemainingDominos(), remaining);
  EXPECT_FALSE(wave->broken);
}

/// The reason that the next attempt breaks for.
std::string BreakOfAnAttempt(MultiWave& wave) {
  // Starts from a clean wave, as the one passed in may have been through an attempt before. The
  // steps run until the routine ends or yields false; the last value then decides between an empty
  // string for success and the reason noted by the wave.
  wave.Reset();
  Routine<bool> steps = wave.Resolve();
  while (steps.Step() && steps.Current()) {
  }
  return steps.Current() ? "" : wave.breakReason;
}

TEST_F(SetRules, AttemptsEndWhereTheGroundIsTooSmallOrTheBeachTooShort) {
  // The first house stands, but nothing walkable leads away from it.
  const std::unique_ptr<MultiWave> housed = Wave(5);
  // Setup has already picked the house set, before any attempt is made.
  EXPECT_TRUE(housed->bestHouseSet);
  EXPECT_EQ(BreakOfAnAttempt(*housed), "navigable bounds too small");

  // Without houses nothing is grown, and only the beach is measured.
  const std::unique_ptr<MultiWave> bare = Wave(5, false);
  EXPECT_FALSE(bare->bestHouseSet);
  // With a minimum of 0 no beach can be too short, so the attempt gets through. The same catalogue
  // with a minimum of 0.5 breaks below.
  EXPECT_EQ(BreakOfAnAttempt(*bare), "");
  const std::unique_ptr<MultiWave> beached = Wave(5, false, 0.5f);
  EXPECT_EQ(BreakOfAnAttempt(*beached), "beach < minimumBeach");
}

TEST_F(SetRules, ASetLeftOutTakesItsMembersAlongWhateverElseHoldsThem) {
  // The hut is in "Apart" as well, which takes part everywhere.
  const std::unique_ptr<MultiWave> wave = Wave(5, false);
  // No candidate at all, rather than one that was ruled out: membership of "Apart" does not bring
  // the hut back.
  EXPECT_FALSE(Find(*wave, {2, 0, 2}, "Hut"));
  wave->Generate().Finish();
  ASSERT_TRUE(wave->hasLevel);
  // One placed piece for each cell of the 5 × 1 × 5 grid.
  EXPECT_EQ(wave->savedWave->dominos.size(), 25u);
  for (const auto& placed : wave->savedWave->dominos) {
    EXPECT_NE(placed.orientedModule->module->Name(), "Hut");
  }
  // The wave is a temporary and takes its candidates with it, so the pointer is good only for the
  // test against null.
  EXPECT_TRUE(Find(*Wave(5), {2, 0, 2}, "Hut")) << "named, the huts take part";
}

/// Flat ground everywhere, so that every piece faces up: the plain ground, a cave and a fall.
constexpr std::string_view kFlats = R"(
name: Flats
objects:
  - name: Catalogue
    components:
      PlacementManager: {moduleSetContainer: Sets, lowEdge: Sets/Ground,
                         allModules: [Pieces/Ground, Pieces/Cave, Pieces/Fall]}
    children:
      - name: Pieces
        children:
          - {name: Ground, extends: FlatPiece}
          - {name: Cave, extends: FlatPiece, position: [3, 0, 0]}
          - {name: Fall, extends: FlatPiece, position: [6, 0, 0]}
      - name: Sets
        children:
          - name: Ground
            components:
              ModuleSet: {bounds: [{center: [0, 0, 0], extents: 0.25}]}
              EdgeModules:
          - name: Caves
            components:
              ModuleSet: {bounds: [{center: [3, 0, 0], extents: 0.25}]}
              CaveRule:
          - name: Falls
            components:
              ModuleSet: {bounds: [{center: [6, 0, 0], extents: 0.25}]}
              WaterfallRule:
)";

// Without edges, and the same for all three pieces, so that they fit beside each other in any cell
// and differ only by the rules of their sets.
constexpr std::string_view kFlatPiece = R"(
name: FlatPiece
components:
  Module:
    cells:
      - inside: [0, 1, 4, 5]
)";

class FacingRules : public SmallCatalogue {
 protected:
  FacingRules() : SmallCatalogue(kFlatPiece, kFlats, "Flats") {}
};

// Only the four cells that share a side with the cave are closed to another one. The diagonal cell
// (3, 3) and the one two steps away at (4, 2) stay open, and so do the fall and the ground right
// next door, since the rule is about the cave's own kind.
TEST_F(FacingRules, KeepACaveFromItsLikeFacingTheSameWayNextDoor) {
  const std::unique_ptr<MultiWave> wave = Wave(5);
  ASSERT_TRUE(wave->Place(*Find(*wave, {2, 0, 2}, "Cave")));
  const struct {
    Vec3Int cell;
    std::string_view piece;
    bool open;
  } cells[] = {
      {{1, 0, 2}, "Cave", false}, {{3, 0, 2}, "Cave", false},  {{2, 0, 1}, "Cave", false},
      {{2, 0, 3}, "Cave", false}, {{3, 0, 3}, "Cave", true},   {{4, 0, 2}, "Cave", true},
      {{1, 0, 2}, "Fall", true},  {{1, 0, 2}, "Ground", true},
  };
  for (const auto& c : cells) {
    EXPECT_EQ(Open(*wave, c.cell, c.piece), c.open)
        << c.piece << " at " << c.cell.x << "," << c.cell.z;
  }
}

TEST_F(FacingRules, KeepFallsToAFewColumns) {
  // 7 × 0.8 − 0.3 for the one layer: no more than five columns, and the sixth closes the rest.
  const std::unique_ptr<MultiWave> wave = Wave(7);
  // Six different pairs of x and z, none next to another, so each placement opens a new column.
  const Vec3Int columns[] = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {0, 0, 2}, {2, 0, 2}};
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(wave->Place(*Find(*wave, columns[i], "Fall")));
    // `i` counts from 0: after the fifth fall (i = 4) some cells are still open, after the sixth
    // (i = 5) none.
    EXPECT_EQ(OpenCells(*wave, "Fall") > 0, i < 5) << i + 1 << " columns";
  }
  EXPECT_GT(OpenCells(*wave, "Cave"), 0);
}

/// Open air everywhere, so that any piece fits at any height: the air, a fall that keeps to its
/// rule and a house.
constexpr std::string_view kAir = R"(
name: Air
objects:
  - name: Catalogue
    components:
      PlacementManager: {moduleSetContainer: Sets, lowEdge: Sets/Sea,
                         allModules: [Pieces/Sea, Pieces/Fall, Pieces/Hut]}
    children:
      - name: Pieces
        children:
          - {name: Sea, extends: AirPiece}
          - {name: Fall, extends: AirPiece, position: [3, 0, 0]}
          - name: Hut
            extends: AirPiece
            position: [6, 0, 0]
            children:
              - name: House
                components:
                  House: {coinCount: 1}
      - name: Sets
        children:
          - name: Sea
            components:
              ModuleSet: {bounds: [{center: [0, 0, 0], extents: 0.25}]}
              EdgeModules:
          - name: Falls
            components:
              ModuleSet: {bounds: [{center: [3, 0, 0], extents: 0.25}]}
              WaterfallRule:
          - name: Huts
            components:
              ModuleSet: {bounds: [{center: [6, 0, 0], extents: 0.25}]}
              HouseSet:
)";

constexpr std::string_view kAirPiece = R"(
name: AirPiece
components:
  Module:
    cells:
      - {}
)";

class HighFalls : public SmallCatalogue {
 protected:
  HighFalls() : SmallCatalogue(kAirPiece, kAir, "Air") {}
};

TEST_F(HighFalls, StandAboveTheFourthLayerOnlyOnce) {
  // Built by hand because Wave() makes a single layer, and these rules depend on height.
  auto wave = std::make_unique<MultiWave>("Island", Vec3Int(5, 7, 5), 1, 0, 0, 0,
                                          std::vector<std::string>{});
  wave->Setup().Finish();
  // Layers count from 0, so y 3 is the fourth layer and y 4 the first one above it. Both are open
  // to begin with, which gives the later checks their meaning.
  ASSERT_TRUE(Open(*wave, {1, 3, 1}, "Fall") && Open(*wave, {1, 4, 1}, "Fall"));
  // Low down, any number (in one column, so that the columns' cap stays out of it).
  ASSERT_TRUE(wave->Place(*Find(*wave, {2, 2, 2}, "Fall")));
  // A fall at y 2 does not use up the one allowed above the fourth layer.
  EXPECT_TRUE(Open(*wave, {1, 4, 1}, "Fall"));
  ASSERT_TRUE(wave->Place(*Find(*wave, {2, 4, 2}, "Fall")));
  // The one at (2, 4, 2) closes the high layers across the grid: beside it, right on top of it and
  // two layers up.
  for (const Vec3Int& cell : {Vec3Int(1, 4, 1), Vec3Int(2, 5, 2), Vec3Int(3, 6, 3)}) {
    EXPECT_FALSE(Open(*wave, cell, "Fall")) << cell.x << "," << cell.y << "," << cell.z;
  }
  EXPECT_TRUE(Open(*wave, {1, 3, 1}, "Fall")) << "the fourth layer and below stay open";
}

TEST_F(HighFalls, HousesStandRatherHighUpThanAtTheSea) {
  // No set has to be named: in this catalogue "Huts" is not disabled by default.
  auto wave = std::make_unique<MultiWave>("Island", Vec3Int(5, 3, 5), 1, 0, 0, 0,
                                          std::vector<std::string>{});
  wave->Setup().Finish();
  const struct {
    int layer;
    float score;
  } heights[] = {{0, 0.4f * 1.1f}, {1, 1.1f * 1.1f}, {2, 1.1f * 1.2f}};
  for (const auto& h : heights) {
    const Domino* hut = Find(*wave, {2, h.layer, 2}, "Hut");
    ASSERT_TRUE(hut) << h.layer;
    // The scores come to 0.44, 1.21 and 1.32 from the bottom up, so a hut on the lowest of several
    // layers is about three times less likely than one above. On the single layer of the SetRules
    // tests it had 1.1, without that cut.
    EXPECT_FLOAT_EQ(hut->defaultScore, h.score) << "layer " << h.layer;
  }
}

/// A piece that is not its own mirror image, with a mark off the middle of one face, in a set
/// that keeps it from meeting its mirror image; and the same shape in a set that does not.
constexpr std::string_view kMarks = R"(
name: Marks
objects:
  - name: Catalogue
    components:
      PlacementManager: {moduleSetContainer: Sets, lowEdge: Sets/Sea,
                         allModules: [Pieces/Sea, Pieces/Flight, Pieces/Wall]}
    children:
      - name: Pieces
        children:
          - {name: Sea, extends: AirPiece}
          - {name: Flight, extends: MarkedPiece, position: [3, 0, 0]}
          - {name: Wall, extends: MarkedPiece, position: [6, 0, 0]}
      - name: Sets
        children:
          - name: Sea
            components:
              ModuleSet: {bounds: [{center: [0, 0, 0], extents: 0.25}]}
              EdgeModules:
          - name: Flights
            components:
              ModuleSet: {bounds: [{center: [3, 0, 0], extents: 0.25}]}
              NoMirrors:
          - name: Walls
            components:
              ModuleSet: {bounds: [{center: [6, 0, 0], extents: 0.25}]}
)";

// The mark sits at z 0.2 on the face towards x. Mirrored in x, the same piece has it at z 0.2 on
// the opposite face, so the two fit together there; mirrored in z it moves to −0.2. This is why a
// piece can meet its own mirror image, and why its ways round can be told apart.
constexpr std::string_view kMarkedPiece = R"(
name: MarkedPiece
components:
  Module:
    cells:
      - edges:
          - {extraString: mark, side: [1, 0, 0], v0: [0.5, 0, 0.2], v1: [0.5, 0, 0.2]}
)";

class Mirrors : public SmallCatalogue {
 protected:
  // Both templates are needed: the sea is an AirPiece, the flight and the wall are MarkedPieces.
  Mirrors() : SmallCatalogue({kMarkedPiece, kAirPiece}, kMarks, "Marks") {
    rule = PlacementManager::Instance()->GetComponentInChildren<NoMirrors>();
  }

  // Turns a direction into the index by which the rule is told which side to look at. An unknown
  // direction throws, so a mistake in a test stops it instead of passing a wrong side.
  static int SideOf(Vec3Int direction) {
    for (int side = 0; side < Constants::sideCount; ++side) {
      if (Constants::directions[side] == direction) return side;
    }
    throw std::runtime_error("no such side");
  }

  /// The candidate of `piece` at `cell` turned by `matrix`.
  static Domino* Turned(MultiWave& wave, Vec3Int cell, std::string_view piece, const Mat4& matrix) {
    // Find() would stop at the first candidate with the right name; here the way round matters as
    // well, so the matrix made from the candidate's settings has to match too. Gives null if there
    // is none.
    for (Domino* domino : wave.GetSlot(cell).dominos) {
      const OrientedModule& turned = domino->GetPlacement().FirstOrientedModule();
      const Mat4 m = turned.settings.Matrix();
      const bool same = Same(m[0], matrix[0]) && Same(m[1], matrix[1]) && Same(m[2], matrix[2]) &&
                        Same(m[3], matrix[3]);
      if (turned.module->Name() == piece && same) return domino;
    }
    return nullptr;
  }

  Ref<NoMirrors> rule;
};

TEST_F(Mirrors, AreKeptApartAcrossTheFaceOnWhichTheyWouldMeet) {
  // The first mirrors in x, the second in z. Across a face towards x the first is the one that
  // meets its image, across a face towards z the second.
  const Mat4 across[] = {ScaleMatrix(Vec3(-1, 1, 1)), ScaleMatrix(Vec3(1, 1, -1))};
  const struct {
    Vec3Int direction;
    int removed;  ///< Which of `across` is ruled out.
  } cases[] = {{{1, 0, 0}, 0}, {{0, 0, 1}, 1}};
  for (const auto& c : cases) {
    // A fresh wave for each direction, or the candidate ruled out by the first case would still be
    // gone in the second.
    const std::unique_ptr<MultiWave> wave = Wave(5, false);
    const Vec3Int cell{2, 0, 2}, next = cell + c.direction;
    Domino* last = Turned(*wave, cell, "Flight", Mat4(1));
    ASSERT_TRUE(last);
    for (const Mat4& matrix : across) {
      // All four candidates must be there beforehand, otherwise a missing one could pass for one
      // that was removed.
      ASSERT_TRUE(Turned(*wave, next, "Flight", matrix) && Turned(*wave, next, "Wall", matrix));
    }
    const int side = SideOf(c.direction);
    // The rule is called directly and the flight is not placed, so what changes next door is the
    // rule's own doing.
    EXPECT_TRUE(rule->OnLast(*last, *wave, side, last->GetClaim(cell), wave->GetSlot(cell)));
    for (int k = 0; k < 2; ++k) {
      // Towards x, mirror 0 is gone and mirror 1 stays; towards z it is the other way round.
      EXPECT_EQ(wave->IsIdle(*Turned(*wave, next, "Flight", across[k])), k != c.removed)
          << "side " << side << ", mirror " << k;
      EXPECT_TRUE(wave->IsIdle(*Turned(*wave, next, "Wall", across[k]))) << "another piece stays";
    }
  }
}

TEST_F(Mirrors, LeaveADecidedNeighbourAlone) {
  const std::unique_ptr<MultiWave> wave = Wave(5, false);
  const Vec3Int cell{2, 0, 2}, next{3, 0, 2};
  Domino* last = Turned(*wave, cell, "Flight", Mat4(1));
  Domino* mirror = Turned(*wave, next, "Flight", ScaleMatrix(Vec3(-1, 1, 1)));
  // The mirror image is placed first, so the neighbour is decided by the time the rule looks at
  // it.
  ASSERT_TRUE(last && mirror && wave->Place(*mirror));
  EXPECT_TRUE(
      rule->OnLast(*last, *wave, SideOf({1, 0, 0}), last->GetClaim(cell), wave->GetSlot(cell)));
  EXPECT_TRUE(wave->GetSlot(next).IsDone());
  // A placed candidate is no longer idle, so this holds along with the slot being done. The true
  // result above shows that the rule takes such a neighbour as no contradiction.
  EXPECT_FALSE(wave->IsIdle(*mirror));
}

/// Two pieces on the same spot, and props to be handed to the pieces they stand in.
constexpr std::string_view kProps = R"(
name: Props
objects:
  - name: Catalogue
    components:
      PlacementManager: {moduleSetContainer: Sets, lowEdge: Sets/Sea,
                         allModules: [Pieces/Sea, Pieces/Hall, Pieces/Annex]}
    children:
      - name: Pieces
        children:
          - {name: Sea, extends: BlockPiece}
          - {name: Hall, extends: BlockPiece, position: [3, 0, 0]}
          - {name: Annex, extends: BlockPiece, position: [3, 0, 0]}
      - name: Props
        components:
          ChildAssigner:
        children:
          - {name: Cup, position: [3.2, 0.3, -0.1]}
          - name: Lamp
            position: [2.8, -0.2, 0.3]
            components:
              BoxCollider: {size: [1, 2, 3], enabled: false}
          - {name: Flag, position: [0, 0.4, 0]}
          - {name: Buoy, position: [20, 0, 0]}
      - name: Sets
        children:
          - name: Sea
            components:
              ModuleSet: {bounds: [{center: [0, 0, 0], extents: 0.25}]}
              EdgeModules:
)";

class Props : public SmallCatalogue {
 protected:
  Props() : SmallCatalogue(kBlockPiece, kProps, "Props") {}

  // Lists the names of what hangs under the object that is copied for `piece`, in the order of the
  // children. Inactive modules are searched as well, and those with nothing to copy are passed
  // over.
  static std::vector<std::string> CopiedWith(std::string_view piece) {
    std::vector<std::string> names;
    for (const Ref<Module>& module :
         PlacementManager::Instance()->GetComponentsInChildren<Module>(Inactive::Include)) {
      if (module->Name() != piece || !module->objectToCopy) continue;
      for (const Ref<Transform>& child : module->objectToCopy->transform->Children()) {
        names.emplace_back(child->sceneObject->Name());
      }
    }
    return names;
  }
};

// The cup at x 3.2 and the lamp at 2.8 both lie within half a cell of x 3, where the hall and the
// annex stand together. The flag is in the sea's cell around the origin, and the buoy at x 20 is
// in none.
TEST_F(Props, GoWithThePieceTheyStandIn) {
  // Where two pieces hold the spot, the later one takes them; they are handed over last first.
  EXPECT_THAT(CopiedWith("Annex"), testing::ElementsAre("Lamp", "Cup"));
  EXPECT_THAT(CopiedWith("Hall"), testing::IsEmpty());
  EXPECT_THAT(CopiedWith("Sea"), testing::ElementsAre("Flag"));
  const Ref<Transform> catalogue = PlacementManager::Instance()->transform;
  EXPECT_TRUE(catalogue->Find("Props/Buoy")) << "what stands in no piece stays";
  // The props end up one level below the piece, under an object of the same name: the second
  // "Annex" in the path is the one that gets copied.
  const Ref<Transform> lamp = catalogue->Find("Pieces/Annex/Annex/Lamp");
  ASSERT_TRUE(lamp);
  // The same numbers as in the scene text, so changing the parent has not moved the lamp.
  EXPECT_TRUE(Same(lamp->Position(), Vec3(2.8f, -0.2f, 0.3f))) << "where it stood";
}

TEST_F(Props, ShareAPlacementWithTheirLikeInTheSameSets) {
  // The sea, and the hall and the annex: the same shape in the same (no) sets.
  const Ref<PlacementManager> catalogue = PlacementManager::Instance();
  ASSERT_EQ(catalogue->all.size(), 2u);
  const Placement& building = catalogue->all[1];
  EXPECT_EQ(building.FirstModule()->Name(), "Hall");
  // Four quarter turns, each plain and mirrored, make eight; the hall's come first and the annex's
  // after them, sixteen in one placement.
  EXPECT_EQ(building.modules.size(), 16u) << "eight ways round each";
  EXPECT_EQ(building.modules.back().module->Name(), "Annex");
}

TEST_F(Props, AreLaidOutOnTheIslandWithTheirCollidersTurned) {
  const Placement& building = PlacementManager::Instance()->all[1];
  // Picks the annex without rotation, mirrored or not, told by the sign of the x scale. It returns
  // a reference into the catalogue's placement, as the layout below keeps the address.
  const auto turned = [&](bool mirrored) -> const OrientedModule& {
    for (const OrientedModule& variant : building.modules) {
      if (variant.module->Name() == "Annex" && (variant.settings.scale.x < 0) == mirrored &&
          variant.settings.rotation == Vec3(0)) {
        return variant;
      }
    }
    throw std::runtime_error("no such way round");
  };
  // On a grid of 12 × 6 × 12 the middle of the first cell lies 5.5 off the island's centre.
  SavedWave layout(Vec3(12, 6, 12), 3);
  // Twelve cells have their centres from −5.5 to 5.5, that is (12 − 1) / 2 each way. Height is not
  // centred.
  EXPECT_EQ(layout.moduleOffset, Vec3(-5.5f, 0, -5.5f));
  EXPECT_TRUE(Same(layout.module2World * layout.world2Module, Mat4(1)));
  EXPECT_TRUE(Same(layout.voxel2world * layout.world2Voxel, Mat4(1)));
  // Voxel (1, 1, 1) falls on the middle of the first cell, not on its corner.
  EXPECT_EQ(Vec3(layout.voxel2world * Vec4(1, 1, 1, 1)), Vec3(-5.5f, 0, -5.5f));
  // The plain annex, the mirrored one and the sea, in this order, which the copies keep.
  layout.dominos = {{&turned(false), &building, Vec3(1, 0, 2)},
                    {&turned(true), &building, Vec3(4, 1, 0)},
                    {&PlacementManager::Instance()->all[0].FirstOrientedModule(),
                     &PlacementManager::Instance()->all[0], Vec3(0)}};

  const auto container = SceneObject::Create("Island");
  layout.Reconstruct(container->transform).Finish();
  const auto copies = container->transform->Children();
  ASSERT_EQ(copies.size(), 3u) << "the sea has its flag";
  EXPECT_EQ(copies[0]->LocalPosition(), Vec3(1, 0, 2) + layout.moduleOffset);
  const auto boxes = container->GetComponentsInChildren<BoxCollider>(Inactive::Include);
  // One box from the lamp of each annex. The cup and the flag have no collider.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]->Size(), Vec3(1, 2, 3));
  // Only the sign of x turns; the length along each axis is as in the scene.
  EXPECT_EQ(boxes[1]->Size(), Vec3(-1, 2, 3)) << "mirrored, the box keeps its extent";
  // The lamp's collider is disabled in the scene text, so it is laying out the island that
  // switches the copies on.
  for (const Ref<BoxCollider>& box : boxes) EXPECT_TRUE(box->IsEnabled());
}

}  // namespace
}  // namespace skerwind
