#include "engine/content/scenes.h"
#include "game/islandgen/modules/placement_manager.h"
#include "game/islandgen/solver/multi_wave.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

/// Two pieces: the sea, and a rock that stands only one way round and shows a mark on its +x face
/// that nothing else shows. On a grid of two cells the rock fits nowhere, which is only found when
/// set-up tests its neighbours; ruling it out settles the first cell there and then.
constexpr std::string_view kTwoPieces = R"(
name: TwoPieces
objects:
  - name: Catalogue
    components:
      PlacementManager: {moduleSetContainer: Sets, lowEdge: Sets/Sea,
                         allModules: [Pieces/Sea, Pieces/Rock]}
    children:
      - name: Pieces
        children:
          - name: Sea
            components:
              Module:
                cells:
                  - edges:
                      - {extraString: water, side: [0, 0, 1], v0: [0, 0, 0.5], v1: [0, 0, 0.5]}
                      - {extraString: water, side: [1, 0, 0], v0: [0.5, 0, 0], v1: [0.5, 0, 0]}
                      - {extraString: water, side: [0, 0, -1], v0: [0, 0, -0.5], v1: [0, 0, -0.5]}
                      - {extraString: water, side: [-1, 0, 0], v0: [-0.5, 0, 0], v1: [-0.5, 0, 0]}
          - name: Rock
            position: [3, 0, 0]
            components:
              Module:
                orientationSettings: [{}]
                cells:
                  - edges:
                      - {extraString: water, side: [0, 0, 1], v0: [0, 0, 0.5], v1: [0, 0, 0.5]}
                      - {extraString: mark, side: [1, 0, 0], v0: [0.5, 0, 0.25], v1: [0.5, 0, 0.25]}
                      - {extraString: water, side: [0, 0, -1], v0: [0, 0, -0.5], v1: [0, 0, -0.5]}
                      - {extraString: water, side: [-1, 0, 0], v0: [-0.5, 0, 0], v1: [-0.5, 0, 0]}
      - name: Sets
        children:
          - name: Sea
            components:
              ModuleSet: {bounds: [{center: [0, 0, 0], extents: 0.25}]}
              EdgeModules:
)";

class TwoPieces : public test::EngineTest {
 protected:
  TwoPieces() {
    AddContent("scenes", std::string(kTwoPieces));
    Scenes::Load("TwoPieces");
  }
};

TEST_F(TwoPieces, KeepsWhatSetUpSettledInTheLayout) {
  MultiWave wave("Island", {2, 1, 1}, 1, 0, 0, 0, {});
  wave.Setup().Finish();
  EXPECT_TRUE(wave.GetSlot({0, 0, 0}).IsDone());
  EXPECT_TRUE(wave.GetSlot({1, 0, 0}).IsDone());
  // Settled while the rock was ruled out, before the list of open candidates was drawn up.
  EXPECT_EQ(std::ranges::count(wave.allDominos, wave.GetSlot({0, 0, 0}).domino), 0);

  wave.Generate().Finish();
  ASSERT_TRUE(wave.hasLevel);
  std::vector<Vec3> offsets;
  for (const auto& placed : wave.savedWave->dominos) {
    EXPECT_EQ(placed.orientedModule->module->Name(), "Sea");
    offsets.push_back(placed.offset);
  }
  EXPECT_THAT(offsets, testing::UnorderedElementsAre(Vec3(0, 0, 0), Vec3(1, 0, 0)));
}

TEST_F(TwoPieces, AWaveThatTakesOverASetUpFindsWhatItSettled) {
  const auto setUp = [] {
    auto wave = std::make_unique<MultiWave>("Island", Vec3Int(2, 1, 1), 1, 0, 0, 0,
                                            std::vector<std::string>{});
    wave->sharesSetUp = true;
    wave->Setup().Finish();
    return wave;
  };
  const std::unique_ptr<MultiWave> first = setUp();
  first->Generate().Finish();
  const std::unique_ptr<MultiWave> second = setUp();
  ASSERT_FALSE(first->tookOverSetUp);
  ASSERT_TRUE(second->tookOverSetUp);
  for (const Vec3Int& cell : {Vec3Int(0, 0, 0), Vec3Int(1, 0, 0)}) {
    ASSERT_TRUE(second->GetSlot(cell).IsDone());
    EXPECT_EQ(second->GetSlot(cell).domino->GetPlacement().FirstModule()->Name(), "Sea");
    EXPECT_EQ(second->GetSlot(cell).domino->Offset(), cell);
  }
  EXPECT_EQ(second->allDominos.size(), first->allDominos.size());
  EXPECT_EQ(second->beach, first->beach);
  second->Generate().Finish();
  ASSERT_TRUE(second->hasLevel);
  EXPECT_EQ(second->savedWave->dominos.size(), 2u);
}

TEST_F(TwoPieces, CornersCellsAndCandidatesKeepTheirBooks) {
  // A point that nothing touches is empty, and also has nothing left that would leave it so.
  CornerSlot corner({0, 0, 0}, 4);
  EXPECT_EQ(corner.GetState(), CornerSlot::State::Outside);
  EXPECT_TRUE(corner.IsInside());
  EXPECT_TRUE(corner.Occlude(2));
  EXPECT_FALSE(corner.Occlude(2)) << "hidden once";
  EXPECT_FLOAT_EQ(corner.Visibility(), 0.75f);
  corner.SaveState({});
  corner.forcedVisible = true;
  corner.Reset();
  EXPECT_FALSE(corner.forcedVisible);
  EXPECT_EQ(Slot::GetPower2(3), 8u);
  EXPECT_EQ(Slot::GetPower2(67), 8u);

  // Eight ways round, the sea is one placement; the variant is drawn from the fraction.
  const Placement& sea = PlacementManager::Instance()->all.front();
  ASSERT_EQ(sea.modules.size(), 8u);
  Wrapper wrapper(sea);
  Domino domino(wrapper, {0, 0, 0});
  const struct {
    float fraction;
    int variant;
  } fractions[] = {{0, 0}, {0.5f, 4}, {0.99f, 7}, {1, 7}};
  for (const auto& f : fractions) {
    domino.fraction = f.fraction;
    EXPECT_EQ(&domino.GetOrientedModule(), &sea.modules[f.variant]) << f.fraction;
  }

  // A rule that serves two hooks lands in both lists.
  struct Both : IOnPlaced, IOnRemoved {
    bool OnPlaced(Domino&, MultiWave&) override { return true; }
    bool OnRemoved(Domino&, MultiWave&) override { return true; }
  } both;
  wrapper.FillRules(both);
  EXPECT_EQ(wrapper.onPlaced.size(), 1u);
  EXPECT_EQ(wrapper.onRemoved.size(), 1u);
  EXPECT_TRUE(wrapper.onLast.empty());
}

}  // namespace
}  // namespace skerwind
