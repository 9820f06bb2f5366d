/*
 * Pins down the numbers behind ranged flight, from a single simulation step up to the decision
 * whether a spot can be hit. The early tests work on plain values: one step, blended launch
 * attributes and closed-form arcs. The same arcs then come back through a height-based solver,
 * which both a timed flight and a bomb targeter use. The grid tests build a table of launches by
 * search, sample it by horizontal distance and height, and fly the sampled launch again with the
 * same settings to see how near it passes.
 */
#include <gmock/gmock.h>

#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "game/foundation/scene/layer_master.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/units/ranged/ballistic_targeter.h"
#include "game/units/ranged/projectile.h"
#include "game/units/ranged/projectile_math.h"
#include "game/units/ranged/simple_projectile.h"
#include "game/units/ranged/trajectory_utility.h"
#include "support/engine_test.h"

namespace skerwind::test {
namespace {

using ::testing::FloatNear;

class Ballistics : public ::test::EngineTest {};

TEST_F(Ballistics, AProjectileStepsDragThenGravityThenMoves) {
  ProjectileSettings settings;
  settings.startOffset = 0.5f;
  Projectile still(Vec3(0), settings);
  EXPECT_EQ(still.pos, Vec3(0));  // No direction to start along.

  settings.startOffset = 0;
  Projectile shot(Vec3(4, 3, 0), settings);
  shot.Step(0.02f);
  // Gravity acts before the move, so the step uses the new velocity: 3 - 9.8 * 0.02 = 2.804, then
  // y = 2.804 * 0.02 = 0.05608. Moving first would give y = 0.06.
  EXPECT_THAT(shot.velocity.y, FloatNear(2.804f, 1e-5f));
  EXPECT_THAT(shot.pos.x, FloatNear(0.08f, 1e-6f));
  EXPECT_THAT(shot.pos.y, FloatNear(0.05608f, 1e-6f));

  settings.drag = 1;
  settings.gravity = 0;
  Projectile dragged(Vec3(10, 0, 0), settings);
  dragged.Step(0.02f);
  // Drag is linear in speed: 10 - 10 * 1 * 0.02 = 9.8. An exponential decay would give about 9.802
  // and fail this tolerance.
  EXPECT_THAT(dragged.velocity.x, FloatNear(9.8f, 1e-5f));
}

TEST_F(Ballistics, BlendedAttributesAreValidOnlyAboveHalf) {
  Attributes a(Vec2(3, 4));
  a.SetValid(true);
  // Scaling attributes scales their validity too, and exactly half is not enough. The next line
  // adds a sliver of weight to cross the threshold.
  EXPECT_FALSE((a * 0.5f).valid());
  EXPECT_TRUE((a * 0.5f + a * 1e-6f).valid());
  const Attributes zero = a * 0;
  EXPECT_FALSE(zero.valid());
  EXPECT_EQ(zero.startVelocity, Vec2(0));
  const TrajectorySample sample(Vec2(0, 1), a);
  // The planar launch (3, 4) is turned to face the sample's direction: its x runs along (0, 1) in
  // XZ and becomes z = 3, while its y stays the height component.
  EXPECT_EQ(sample.startVelocity(), Vec3(0, 4, 3));
}

TEST_F(Ballistics, ClosedFormFlights) {
  Vec2 v(0);
  float peak = 0, total = 0;
  EXPECT_TRUE(
      ProjectileMath::ComputeProjectileWithPeakHeight(Vec2(4, 0), 1.25f, -10, v, peak, total));
  // Rising 1.25 against gravity 10 needs vy = sqrt(2 * 10 * 1.25) = 5, so the peak comes after 5 /
  // 10 = 0.5 s. A level target doubles that to 1 s, and covering 4 in that time needs vx = 4.
  EXPECT_THAT(v.x, FloatNear(4, 1e-5f));
  EXPECT_THAT(v.y, FloatNear(5, 1e-5f));
  EXPECT_THAT(peak, FloatNear(0.5f, 1e-6f));
  EXPECT_THAT(total, FloatNear(1, 1e-6f));

  // The launch (4, 5) is over x = 2 after 0.5 s, at height 5 * 0.5 - 5 * 0.25 = 1.25. A point on
  // the curve itself does not count as under it.
  EXPECT_TRUE(ProjectileMath::IsUnderParabola(Vec2(2, 1), Vec2(4, 5), -10));
  EXPECT_FALSE(ProjectileMath::IsUnderParabola(Vec2(2, 1.25f), Vec2(4, 5), -10));  // Strict.

  EXPECT_EQ(ProjectileMath::Get2DVec(Vec3(0, 3, 0)), Vec2(0, 3));
  EXPECT_EQ(ProjectileMath::Get2DVec(Vec3(3, 1, 4)), Vec2(5, 1));

  float speedSq = 1;
  // Aimed exactly along the line to the target: no arc passes through it.
  EXPECT_FALSE(ProjectileMath::ComputeProjectileSpeedSq(Vec2(1, 1), 0.7853982f, -10, speedSq));
  EXPECT_TRUE(ProjectileMath::ComputeProjectileSpeedSq(Vec2(4, 0), 0.7853982f, -10, speedSq));
  // For a level target the squared speed is g * x / sin(2 * angle), here 10 * 4 / 1 = 40.
  EXPECT_THAT(speedSq, FloatNear(40, 1e-3f));

  float radians = 0;
  // At angle 0 a level target lies on the line of aim, and a step of 0.1 already passes the limit
  // of 0.05, so the search has no arc to offer.
  EXPECT_FALSE(ProjectileMath::ComputeProjectileMinEffort(Vec2(4, 0), 0, 0.05f, 0.1f, -10, radians,
                                                          speedSq));
  EXPECT_EQ(radians, 0);
  EXPECT_TRUE(ProjectileMath::ComputeProjectileMinEffort(Vec2(4, 0), 0, 1.5f, 0.01f, -10, radians,
                                                         speedSq));
  // The tolerance is just over one search step of 0.01, since the best angle tried need not be
  // exactly 45 degrees.
  EXPECT_THAT(radians, FloatNear(0.7853982f, 0.011f));  // 45 degrees costs least on the level.
}

TEST_F(Ballistics, PeakHeightsMeasureFromTheHigherEnd) {
  const Ref<HeightBasedProjectileSolver> solver =
      SceneObject::Create("Solver")->AddComponent<HeightBasedProjectileSolver>();
  solver->projectilePeakHeight = 1;
  // A target 2 below leaves the launch as the higher end, so the peak is 0 + 1. A target 0.5 above
  // becomes the higher end itself, giving 0.5 + 1.
  EXPECT_EQ(solver->GetPeakHeight(-2), 1);
  EXPECT_EQ(solver->GetPeakHeight(0.5f), 1.5f);
  solver->peakMeasuredFrom = HeightBasedProjectileSolver::EPeakMeasurement::AboveTarget;
  // Measured from the target alone, -2 + 1 = -1 puts the peak below the launch point.
  EXPECT_EQ(solver->GetPeakHeight(-2), -1);
  solver->peakMeasuredFrom = HeightBasedProjectileSolver::EPeakMeasurement::AboveLaunch;
  EXPECT_EQ(solver->GetPeakHeight(-2), 1);
}

TEST_F(Ballistics, ASimpleProjectileFollowsItsSolvedArc) {
  const Ref<HeightBasedProjectileSolver> solver =
      SceneObject::Create("Solver")->AddComponent<HeightBasedProjectileSolver>();
  solver->projectilePeakHeight = 1.25f;
  SimpleProjectile flight;
  EXPECT_TRUE(flight.hasArrived());  // A new record has nowhere to go.
  flight.Launch(Vec3(1, 0, 1), Vec3(1, 0, 5), -10, *solver);
  EXPECT_EQ(flight.position(), Vec3(1, 0, 1));
  EXPECT_THAT(flight.timeRemaining(), FloatNear(1, 1e-5f));
  EXPECT_THAT(flight.launchVelocity().z, FloatNear(4, 1e-4f));
  RunFor(0.5f);
  flight.Update();
  // Half of the 1 s flight is the top of the arc. The height changes slowly there, so a clock that
  // is a frame off stays well within the tolerance.
  EXPECT_THAT(flight.position().y, FloatNear(1.25f, 0.05f));
  EXPECT_FALSE(flight.hasArrived());
  RunFor(0.6f);
  flight.Update();
  EXPECT_TRUE(flight.hasArrived());
  EXPECT_LT(flight.position().y, 0);  // It goes on below the target.

  struct Refusing : IProjectileSolver {
    bool SolveProjectile(Vec2, float, Vec2&, float&) override { return false; }
  } refusing;
  const Vec3 before = flight.position();
  flight.Launch(Vec3(9), Vec3(10), -10, refusing);
  EXPECT_EQ(flight.position(), before);
}

/// A grid like the archers', searched from the same kind of formulas.
Ref<TrajectoryUtility> ArcherLikeGrid() {
  const Ref<TrajectoryUtility> grid =
      SceneObject::Create("Grid")->AddComponent<TrajectoryUtility>();
  grid->settings = {3, 9, 0.05f, 0.05f, 9.8f};
  // A cell counts as valid only if its flight passes within 0.05 of the target and its impact lies
  // below height 0.
  grid->validFunction.expression = "minDist < 0.05 && impactY < 0";
  grid->costFunction.expression =
      "minDist * 40 + (height - 0.35 - targetX * 0.22) ^ 2 * 4 + time * 0.3";
  grid->passes = 60;
  grid->Build();
  return grid;
}

// The shooters read grids searched offline; a search now finds the same cells, so the stored ones
// are not stale, and none is searched while the game runs.
TEST_F(Ballistics, TheStoredGridsAreThoseTheSearchFinds) {
  for (const char* name : {"ArcherGrid", "TankArcherGrid", "AxeGrid"}) {
    SCOPED_TRACE(name);
    const Ref<TrajectoryUtility> stored = Assets::Template<TrajectoryUtility>(name);
    ASSERT_TRUE(stored->Complete());
    // The search runs on a copy, with its trajectories cleared, so that the shared template keeps
    // its stored cells for the comparison.
    const Ref<SceneObject> copy = Instantiate(stored->sceneObject);
    const Ref<TrajectoryUtility> searched = copy->GetComponent<TrajectoryUtility>();
    searched->trajectories.clear();
    searched->Build();
    ASSERT_EQ(searched->trajectories.size(), stored->trajectories.size());
    EXPECT_EQ(searched->maxValidRadius, stored->maxValidRadius);
    for (size_t i = 0; i < stored->trajectories.size(); ++i) {
      const Attributes& a = stored->trajectories[i].attributes;
      const Attributes& b = searched->trajectories[i].attributes;
      EXPECT_NEAR(Length(a.startVelocity - b.startVelocity), 0, 1e-4f) << i;
      EXPECT_NEAR(a.impactTime, b.impactTime, 1e-4f) << i;
      EXPECT_EQ(a.validity, b.validity) << i;
    }
    Destroy(copy);
  }
}

TEST_F(Ballistics, AGridShotLandsWhereTheGridSaid) {
  const Ref<TrajectoryUtility> grid = ArcherLikeGrid();
  // Five columns of distance, 0 to 4, by seven rows of height, -5 to 1. Cells are stored row by
  // row from the lowest, so the index is row * 5 + column.
  ASSERT_EQ(grid->trajectories.size(), 35u);
  EXPECT_EQ(grid->maxValidRadius, 4.5f);
  const Random::State before = Random::GetState();
  const Ref<TrajectoryUtility> again = ArcherLikeGrid();
  EXPECT_EQ(Random::GetState(), before);  // The search leaves the game's stream alone.
  EXPECT_EQ(again->trajectories[17].attributes.startVelocity,
            grid->trajectories[17].attributes.startVelocity);

  // Between cells too, a flight along the blended launch passes close to the target.
  for (const Vec3& target : {Vec3(3, -1, 0), Vec3(1.5f, 0.5f, 2), Vec3(-2.2f, -2.7f, 1.1f)}) {
    const TrajectorySample sample = grid->Sample(target);
    ASSERT_TRUE(sample.valid()) << target.x << " " << target.y;
    Projectile flight(sample.startVelocity(), grid->settings);
    float nearest = 1e9f;
    for (int step = 0; step < TrajectoryUtility::kMaxSteps; ++step) {
      flight.Step();
      // Only the positions at the ends of steps are measured, so the 0.15 allowed below also has
      // to cover the gap between two of them.
      nearest = std::min(nearest, Distance(flight.pos, target));
    }
    EXPECT_LT(nearest, 0.15f) << target.x << " " << target.y;
  }
}

TEST_F(Ballistics, AGridSamplesItsCellsAndRefusesBeyondThem) {
  const Ref<TrajectoryUtility> grid = ArcherLikeGrid();
  // Index 4 is row 0, column 4: distance 4 at height -5.
  const Attributes& corner = grid->trajectories[4].attributes;
  EXPECT_EQ(grid->Sample(Vec3(4, -5, 0)).attributes.startVelocity, corner.startVelocity);
  EXPECT_FALSE(grid->Sample(Vec3(4, 2, 0)).valid());         // Above the top row.
  EXPECT_FALSE(grid->Sample(Vec3(4.01f, 0, 0)).valid());     // Beyond the last column.
  EXPECT_FALSE(grid->Sample(Vec3(0, -1, 0)).valid());        // Straight down: no way to face.
  EXPECT_EQ(grid->Sample(Vec3(0, 1, 4)).dirXZ, Vec2(0, 1));  // The top row, turned.

  // The edge column keeps full-size velocities: corners outside the grid do not count.
  const Vec4 edge = grid->SampleLinearGrid(Vec2(4, 1), TrajectoryUtility::Attribute::StartVelocity);
  // Column 4 of row 1 is index 1 * 5 + 4 = 9.
  EXPECT_THAT(edge.x, FloatNear(grid->trajectories[9].attributes.startVelocity.x, 1e-5f));

  // The horizontal part loses its sign, and a speed of 5 already lies between 4 and 12. The next
  // shot has speed 50, so it is scaled to 12 along the same slope: 12 * 0.6 = 7.2 and 12 * 0.8 =
  // 9.6.
  EXPECT_EQ(TrajectoryUtility::Trajectory::ClampVelocity(Vec3(-3, 4, 0), {4, 12}), Vec3(3, 4, 0));
  const Vec3 clamped = TrajectoryUtility::Trajectory::ClampVelocity(Vec3(-30, 40, 0), {4, 12});
  EXPECT_THAT(clamped.x, FloatNear(7.2f, 1e-5f));
  EXPECT_THAT(clamped.y, FloatNear(9.6f, 1e-5f));
}

TEST_F(Ballistics, ABombReachesOnlyClearSpotsWithinItsReferenceArc) {
  const Ref<SceneObject> thrower = SceneObject::Create("Bomb Targeter");
  thrower->AddComponent<HeightBasedProjectileSolver>()->projectilePeakHeight = 0.8f;
  const Ref<BallisticTargeter> targeter = thrower->AddComponent<BallisticTargeter>();
  EXPECT_THAT(targeter->projectileGravity(), FloatNear(-9.81f * 0.75f, 1e-5f));
  ASSERT_NE(targeter->solver(), nullptr);

  // The reference lob (5.2 at 65 degrees) lands about 2.1 away on level ground.
  EXPECT_TRUE(targeter->CanReach(Vec3(0), Vec3(1.5f, 0, 0)));
  // The 2.1 follows from gravity 9.81: 5.2 squared * sin(130 degrees) / 9.81 is about 2.11. The
  // targeter's own weaker gravity would stretch it to about 2.8 and let this spot through.
  EXPECT_FALSE(targeter->CanReach(Vec3(0), Vec3(2.5f, 0, 0)));  // However clear the sky.
  // At 2.5 out the reference arc has fallen to about -1, so a spot at -2 lies under it.
  EXPECT_TRUE(targeter->CanReach(Vec3(0), Vec3(0, -2, 2.5f)));  // Farther, when lower down.

  // A roof half way along the flight stops it, but only when its layer is tested.
  const Ref<SceneObject> roof = SceneObject::Create("Roof");
  roof->layer = LayerMaster::moduleLayer.Id();
  roof->transform->SetPosition(Vec3(0.75f, 0.5f, 0));
  // The box spans heights -0.5 to 1.5 at x = 0.75, so a flight peaking at 0.8 half way to 1.5 must
  // pass through it.
  roof->AddComponent<BoxCollider>()->SetSize(Vec3(0.2f, 2, 1));
  EXPECT_TRUE(targeter->CanReach(Vec3(0), Vec3(1.5f, 0, 0)));
  targeter->layers = LayerMask::Of(LayerMaster::moduleLayer.Id());
  EXPECT_FALSE(targeter->CanReach(Vec3(0), Vec3(1.5f, 0, 0)));
  EXPECT_TRUE(targeter->CanReach(Vec3(0), Vec3(-1.5f, 0, 0)));

  // A spot is no target of itself, and a refusal leaves the reason as it was.
  const Ref<NavSpot> spot = SceneObject::Create("Spot")->AddComponent<NavSpot>();
  int error = 7;
  EXPECT_FALSE(targeter->IsTargetable(*spot, *spot, error));
  EXPECT_EQ(error, 7);
  EXPECT_EQ(targeter->GetErrorTerm(3), "UPGRADES/COMMON/TOOLTIPS/NO_TARGETS");
}

}  // namespace
}  // namespace skerwind::test
