#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/input/level/world_space_cursor_icon.h"
#include "game/input/level/world_space_cursor_mover.h"
#include "game/input/level/world_space_nav_spot_cursor.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/squads/player/english_squad.h"
#include "game/units/agent.h"
#include "game/units/standard.h"
#include "support/engine_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

constexpr float kStep = 1.0f / 60;
using Mover = WorldSpaceCursorMover;

// The stick's dead zone, worked by hand from the rules: each axis's dead zone is
// lerp(0.025, 0.35, |the other axis past 0.025, rescaled to 0..1|); an axis inside its zone is
// dropped and one outside is rescaled from its zone to 1; the result points along what is left,
// with the raw length times 1.1, at most 1.
TEST(PadCursorDeadZone, PullsThePushOntoTheGridAxes) {
  const struct {
    Vec3 stick, expected;
    const char* why;
  } cases[] = {
      // x's zone: 0.025 + 0.325 × 0.875/0.975 = 0.3167 > 0.02; z alone, 1.1 × 0.9002.
      {{0.02f, 0, 0.9f}, {0, 0, 0.9902f}, "a slight sideways lean vanishes"},
      // x's zone: 0.025 + 0.325 × 0.275/0.975 = 0.1167 > 0.1; 1.1 × |(0.1, 0.3)| = 0.3479.
      {{0.1f, 0, 0.3f}, {0, 0, 0.3479f}, "a small lean is dropped at a small push too"},
      // Both zones 0.1833, both axes rescaled alike: the diagonal stays, 1.1 × 0.7071.
      {{0.5f, 0, 0.5f}, {0.55f, 0, 0.55f}, "an even diagonal stays"},
      // Both inside the least zone of 0.025.
      {{0.02f, 0, 0.02f}, {0, 0, 0}, "a resting stick gives nothing"},
      // 1.1 × 1 is cut back to 1.
      {{1, 0, 0}, {1, 0, 0}, "full push is at most 1"},
      // x's zone: 0.025 + 0.325 × 0.925/0.975 = 0.3333 > 0.3; 1.1 × 0.9962 cut to 1.
      {{0.3f, 0, -0.95f}, {0, 0, -1}, "a strong push swallows a fair lean"},
      // Zones 0.2167 for x and 0.15 for z: x' 0.2340, z' 0.5294, normalised (0.4043, 0.9146),
      // times 1.1 × 0.7211.
      {{0.4f, 0, 0.6f}, {0.3207f, 0, 0.7255f}, "an uneven diagonal turns towards its axis"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const Vec3 out = WorldSpaceNavSpotCursor::ApplyDeadZone(c.stick);
    EXPECT_NEAR(out.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(out.y, 0, 1e-6f);
    EXPECT_NEAR(out.z, c.expected.z, 1e-3f);
  }
}

TEST(PadCursorMover, SnapsToTheCellsOfEvenAndOddIslands) {
  const struct {
    Vec3 size, in, expected;
  } cases[] = {
      {{10, 4, 10}, {2.6f, 3.2f, -1.5f}, {3, 3.5f, -2}},  // -1.5 goes to the even -2
      {{11, 4, 11}, {2.6f, 3.2f, -1.5f}, {2.5f, 3.5f, -1.5f}},
      {{10, 4, 11}, {0.2f, 0.9f, 0.2f}, {0, 0.5f, 0.5f}},
  };
  for (const auto& c : cases) {
    const Vec3 out = Mover::GetClosestGridCell(c.in, c.size);
    EXPECT_EQ(out, c.expected) << fmt::format("size {} {}", c.size.x, c.size.z);
  }
}

TEST(PadCursorMover, PullsBackAllOfAMoveAlongAWallAndAHairOfOneIntoIt) {
  EXPECT_FLOAT_EQ(Mover::ComputeWallPullBack({1, 0, 0}, {0, 0, 1}, 0.4f), 0.4f);
  EXPECT_FLOAT_EQ(Mover::ComputeWallPullBack({0.5f, 0, 0}, {-1, 0, 0}, 0.2f), 0.002f * 0.2f);
  Mover::Blockage blockage;
  for (int i = 0; i < 3; ++i) blockage.AddWall({Vec3(i), Vec3(0, 0, i), false});
  blockage.pressTime = 0.05f;
  EXPECT_EQ(blockage.numWalls, 3) << "counts every wall, keeps two";
  EXPECT_EQ(blockage.wall1.position, Vec3(1));
  blockage.ClearWalls();
  EXPECT_EQ(blockage.numWalls, 0);
  EXPECT_FLOAT_EQ(blockage.pressTime, 0.05f) << "the press outlives the walls";
}

// A ball on a floor of cells whose top is at height 0, on an island 10 cells square.
class PadBall : public test::EngineTest {
 protected:
  PadBall() {
    island = Make<Island>();
    island->size = {10, 4, 10};
    Cell({0, -0.5f, 0}, {40, 1, 40});
    ball = Spawn("{extends: NavSpotCursor, active: true}");
    mover = ball->GetComponent<Mover>();
    mover->Init(island);
    mover->TeleportTo(kZero);
  }

  void Cell(Vec3 center, Vec3 size = Vec3(1)) {
    const Ref<BoxCollider> box = SceneObject::Create("Cell")->AddComponent<BoxCollider>();
    box->sceneObject->layer = Layers::Index("Vavuvo");
    box->transform->SetPosition(center);
    box->SetSize(size);
  }

  Vec3 Center() const { return ball->transform->Position(); }

  /// Frames of holding the stick until `done`, at most 10.
  template <class Done>
  int FramesUntil(Vec3 stick, const Done& done) {
    for (int frame = 1; frame <= 10; ++frame) {
      Hold(stick, kStep);
      if (done()) return frame;
    }
    return 11;
  }

  /// Holds the stick for whole frames of 1/60 s.
  void Hold(Vec3 stick, float seconds) {
    mover->SetInput(stick);
    RunFrames(RoundToInt(seconds / kStep), kStep);
  }

  Ref<Island> island;
  Ref<SceneObject> ball;
  Ref<Mover> mover;
};

TEST_F(PadBall, RestsHalfACellOverTheFloorAndRollsAtEightCellsASecond) {
  EXPECT_NEAR(Center().y, 0.5f, 1e-4f);
  EXPECT_TRUE(mover->hasFloor());
  Hold({0, 0, 0.5f}, 0.5f);
  EXPECT_NEAR(Center().z, 2, 0.01f);
  EXPECT_NEAR(Center().y, 0.5f, 1e-4f);
}

TEST_F(PadBall, ClimbsAWallAfterPushingAndIgnoresTheStickForAMoment) {
  Cell({2, 0.5f, 0});  // a step one cell high, its face at x 1.5
  Hold(kRight, 0.15f);
  // A head-on slide is not applied, so the ball waits where the frame's slide began.
  EXPECT_LT(Center().x, 1.5f - mover->radius()) << "stopped short of the wall";
  EXPECT_GT(Center().x, 1.5f - mover->radius() - 8 * kStep - 0.01f);
  EXPECT_NEAR(Center().y, 0.5f, 1e-3f);
  // The push is counted a frame at a time, and the hop comes in the frame after it passes
  // 0.075 s: the sixth against the wall.
  EXPECT_EQ(FramesUntil(kRight, [&] { return Center().y > 1; }), 5);
  EXPECT_EQ(Center(), Vec3(2, 1.5f, 0)) << "on the middle of the cell above";
  const Vec3 landed = Center();
  Hold(kRight, 3 * kStep);
  EXPECT_EQ(Center(), landed) << "held input is ignored for 0.11 s";
  Hold(kZero, kStep);
  Hold(kRight, kStep);
  EXPECT_GT(Center().x, landed.x + 0.1f) << "letting go ended the lockout";
}

TEST_F(PadBall, StopsAtARimAndThenDropsOverIt) {
  Cell({0, 0.5f, 0}, {3, 1, 3});  // a table, its top at 1, its rim at x 1.5
  mover->TeleportTo({0, 1, 0});
  ASSERT_NEAR(Center().y, 1.5f, 1e-3f);
  Hold(kRight, 0.15f);
  EXPECT_NEAR(Center().y, 1.5f, 1e-3f);
  EXPECT_GT(Center().x, 1.0f);
  EXPECT_LT(Center().x, 1.5f) << "held at the rim";
  EXPECT_LE(FramesUntil(kRight, [&] { return Center().y < 1; }), 4);
  EXPECT_NEAR(Center().y, 0.5f, 1e-3f) << "dropped to the floor below";
  EXPECT_EQ(Center(), Vec3(2, 0.5f, 0));
}

TEST_F(PadBall, PassesUpThroughAnOverhang) {
  Cell({2, 0.5f, 0});
  Cell({0.5f, 2.5f, 0}, {4, 1, 1});  // a slab with its underside at 2 and its top at 3
  Hold(kRight, 0.15f);
  EXPECT_LE(FramesUntil(kRight, [&] { return Center().y > 1; }), 6);
  EXPECT_EQ(Center(), Vec3(1, 3.5f, 0)) << "on top of the slab";
  Hold(kRight, 0.15f);
  EXPECT_EQ(Center(), Vec3(1, 3.5f, 0)) << "ignored for 0.2 s";
}

TEST_F(PadBall, SlidesAlongAWallItMeetsAtAnAngleWithoutPressing) {
  Cell({0, 0.5f, 2}, {20, 1, 1});  // a long wall, its face at z 1.5
  const Vec3 slant = Normalized(Vec3(1, 0, 1));
  Hold(slant, 0.5f);
  EXPECT_NEAR(Center().z, 1.5f - mover->radius(), 0.01f);
  EXPECT_GT(Center().x, 1.5f) << "it went on along the wall";
  EXPECT_NEAR(Center().y, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(mover->GetBlockage().pressTime, 0) << "at 45 degrees it never presses";
}

TEST_F(PadBall, NeverLeavesTheIslandsFootprintByMoreThanThreeQuarters) {
  Hold(Normalized(Vec3(-1, 0, 1)), 3);
  EXPECT_FLOAT_EQ(Center().x, -5.75f);
  EXPECT_FLOAT_EQ(Center().z, 5.75f);
}

TEST_F(PadBall, AFreshCursorsBallStartsAtTheHeroAndRolls) {
  Cell({0, 1, 0}, {3, 3, 3});  // a rock over the island's centre, where a fresh ball sits
  const Ref<SceneObject> heroObject = SceneObject::Create("Hero");
  heroObject->AddComponent<Agent>();
  heroObject->transform->SetPosition({4, 0, 0});
  const Ref<EnglishSquad> squad = Make<EnglishSquad>();
  squad->standard = heroObject->AddComponent<Standard>();
  const Ref<SceneObject> fresh = Spawn("{extends: NavSpotCursor, active: true}");
  const Ref<WorldSpaceNavSpotCursor> cursor = fresh->GetComponent<WorldSpaceNavSpotCursor>();
  const Ref<Mover> ball = fresh->GetComponent<Mover>();
  cursor->Init(squad, island, {}, {});
  cursor->SetActive(true);
  EXPECT_NEAR(Distance(ball->floorPosition(), Vec3(4, 0, 0)), 0, 1e-3f);
  // No spot lies that way, so the first push leaves the ball where it stands: the push rolls it.
  for (int frame = 0; frame < 15; ++frame) {
    cursor->SetWorldInput({0, 0, 1});
    RunFrames(1, kStep);
  }
  EXPECT_GT(ball->floorPosition().z, 1);
  EXPECT_NEAR(ball->floorPosition().x, 4, 1e-3f);
}

// The nav-spot cursor over a row of spots one cell apart along x, and one at z 1.

class PadSpotCursor : public PadBall {
 protected:
  PadSpotCursor() {
    cursor = ball->GetComponent<WorldSpaceNavSpotCursor>();
    for (const Vec3& at :
         {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(2, 0, 0), Vec3(3, 0, 0), Vec3(0, 0, 1)}) {
      const Ref<NavSpot> spot = Make<NavSpot>();
      spot->transform->SetPosition(at);
      spot->bounds = Bounds(at, {NavSpot::kBoundsSize, 1, NavSpot::kBoundsSize});
      spots.push_back(spot);
    }
    cursor->Init({}, island, {this, [this](Ref<NavSpot> spot) { selected.push_back(spot); }},
                 {this, [this](Ref<NavSpot> spot) { changes.push_back(spot); }});
    cursor->SetCandidates(spots);
    cursor->SetActive(true);
    cursor->navSpot(spots[0]);
    changes.clear();
    sounds.Take();
  }

  /// Feeds the stick as the cursor manager does, once a frame.
  void Stick(Vec3 stick, float seconds) {
    for (int frame = RoundToInt(seconds / kStep); frame > 0; --frame) {
      cursor->SetWorldInput(stick);
      RunFrames(1, kStep);
    }
  }

  test::PostedSounds sounds;
  Ref<WorldSpaceNavSpotCursor> cursor;
  std::vector<Ref<NavSpot>> spots;
  std::vector<Ref<NavSpot>> selected;
  std::vector<Ref<NavSpot>> changes;
};

TEST_F(PadSpotCursor, AFlickJumpsToTheNextSpotThatWay) {
  Stick({1, 0, 0}, 2 * kStep);
  EXPECT_EQ(cursor->navSpot(), spots[0]) << "the ball has not reached another spot";
  Stick(kZero, kStep);
  EXPECT_EQ(cursor->navSpot(), spots[1]);
  EXPECT_EQ(changes, std::vector{spots[1]});
  EXPECT_NEAR(Distance(mover->floorPosition(), Vec3(1, 0, 0)), 0, 1e-3f) << "snapped onto it";
  const std::vector<std::string> posted = sounds.Take();
  EXPECT_THAT(posted, testing::Contains("UI/InGame/TileHover"));
  EXPECT_THAT(posted, testing::Contains("UI/InGame/TileDistance"));

  Stick({0, 0, 1}, kStep);
  Stick(kZero, 10 * kStep);
  EXPECT_EQ(cursor->navSpot(), spots[1]) << "one frame of push has no previous vector to flick";
}

TEST_F(PadSpotCursor, AHeldStickRollsOverTheSpotsAndSnapsOnceLetGo) {
  Stick({1, 0, 0}, 0.3f);  // 2.4 cells
  EXPECT_EQ(cursor->navSpot(), spots[2]);
  EXPECT_EQ(changes, (std::vector{spots[1], spots[2]}));
  Stick(kZero, 0.1f);
  EXPECT_GT(Distance(mover->floorPosition(), Vec3(2, 0, 0)), 0.2f) << "not yet let go";
  Stick(kZero, 0.05f);
  EXPECT_NEAR(Distance(mover->floorPosition(), Vec3(2, 0, 0)), 0, 1e-3f);
  EXPECT_EQ(cursor->GetInputState().time, 0) << "the gesture is over";
}

TEST_F(PadSpotCursor, SelectHandsOverTheSpotOnceAndSwitchesItselfOff) {
  cursor->OnSelectButtonDown();
  EXPECT_EQ(selected, std::vector{spots[0]});
  EXPECT_FALSE(ball->IsActiveSelf());

  cursor->SetActive(true);  // switched on again, it has no spot until the stick moves
  cursor->OnSelectButtonDown();
  EXPECT_EQ(selected.size(), 1u);
  EXPECT_THAT(sounds.Take(), testing::Contains("UI/InGame/Error"));
  EXPECT_TRUE(ball->IsActiveSelf());
}

TEST_F(PadSpotCursor, NewCandidatesWithoutTheCurrentSpotClearIt) {
  cursor->SetCandidates(std::vector{spots[1], spots[2]});
  EXPECT_FALSE(cursor->navSpot());
  EXPECT_EQ(changes, std::vector<Ref<NavSpot>>{Ref<NavSpot>()});
  // Two spots as near as each other to the ball: the earlier one in the list.
  EXPECT_EQ(cursor->GetNavSpot({1.5f, 0, 0}), spots[1]);
}

// The icons of the pad cursors.

class PadCursorIcons : public test::EngineTest {
 protected:
  PadCursorIcons() {
    pool = Spawn("{extends: CursorIcons}")->GetComponent<WorldSpaceCursorIconPool>();
    pool->OnAwake({});
    a = Make<EnglishSquad>();
    b = Make<EnglishSquad>();
  }

  Ref<WorldSpaceCursorIconPool> pool;
  Ref<EnglishSquad> a, b;
};

TEST_F(PadCursorIcons, ASquadSwitchingCursorsInOneFrameKeepsItsIcon) {
  EXPECT_GE(pool->Icons().Capacity(), 8);
  const Ref<WorldSpaceCursorIcon> first = pool->GetInstance(a);
  EXPECT_TRUE(first->isNew());
  RunFrames(15, kStep);
  EXPECT_FLOAT_EQ(first->alpha(), 1) << "grown in within 0.2 s";
  first->Deactivate();
  const Ref<WorldSpaceCursorIcon> again = pool->GetInstance(a);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->IsVisible());
  EXPECT_FALSE(again->isJustDeactivated());

  // In a later frame, or for another squad, a fresh one, while the old one fades into the pool.
  again->Deactivate();
  RunFrames(1, kStep);
  const Ref<WorldSpaceCursorIcon> later = pool->GetInstance(a);
  EXPECT_NE(later, first);
  EXPECT_TRUE(later->isNew());
  later->Deactivate();
  EXPECT_NE(pool->GetInstance(b), later);
  RunFrames(5, kStep);  // six frames at 9.5 a second leave 0.05 of it
  EXPECT_TRUE(first->sceneObject->IsActiveSelf());
  RunFrames(1, kStep);
  EXPECT_FALSE(first->sceneObject->IsActiveSelf()) << "back in the pool when its fade ends";
}

TEST_F(PadCursorIcons, ACursorThatGoesWhileShownLetsItsIconFadeBack) {
  const Ref<IslandGameplayManager> manager = Make<IslandGameplayManager>();
  manager->worldSpaceCursorIconPool = pool;
  const Ref<SceneObject> ball = Spawn("{extends: NavSpotCursor, active: true}");
  const Ref<WorldSpaceNavSpotCursor> cursor = ball->GetComponent<WorldSpaceNavSpotCursor>();
  cursor->Init(a, {}, {}, {});
  cursor->SetActive(true);
  const Ref<WorldSpaceCursorIcon> icon = cursor->Icon();
  ASSERT_TRUE(icon);
  Destroy(ball);
  RunFrames(30, kStep);
  EXPECT_FALSE(icon->sceneObject->IsActiveSelf()) << "no marker is left behind";
  DestroyNow(manager->sceneObject);
}

TEST_F(PadCursorIcons, GlideToTheirSpotAndLeaveTheShadowAtSeaLevelOverNothing) {
  const Ref<WorldSpaceCursorIcon> icon = pool->GetInstance(a);
  icon->SetCurrentPos({0, 0, 0});
  icon->UpdateFloorPos({2, 0, 0});
  RunFrames(60, kStep);
  EXPECT_NEAR(Distance(icon->transform->Position(), Vec3(2, 0.85f, 0)), 0, 1e-3f);
  EXPECT_EQ(icon->shadow->Position(), Vec3(icon->transform->Position().x, 0, 0));

  pool->OnSetup({});
  EXPECT_FALSE(icon->sceneObject->IsActiveSelf()) << "every icon goes back at a level start";
  EXPECT_TRUE(pool->GetInstance(a)->isNew());
}

}  // namespace
}  // namespace skerwind
