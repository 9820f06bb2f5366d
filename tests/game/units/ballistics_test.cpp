#include <gmock/gmock.h>

#include "engine/math/random.h"
#include "game/units/ranged/projectile.h"
#include "game/units/ranged/projectile_math.h"
#include "game/units/ranged/simple_projectile.h"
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
  EXPECT_THAT(shot.velocity.y, FloatNear(2.804f, 1e-5f));
  EXPECT_THAT(shot.pos.x, FloatNear(0.08f, 1e-6f));
  EXPECT_THAT(shot.pos.y, FloatNear(0.05608f, 1e-6f));

  settings.drag = 1;
  settings.gravity = 0;
  Projectile dragged(Vec3(10, 0, 0), settings);
  dragged.Step(0.02f);
  EXPECT_THAT(dragged.velocity.x, FloatNear(9.8f, 1e-5f));
}

TEST_F(Ballistics, BlendedAttributesAreValidOnlyAboveHalf) {
  Attributes a(Vec2(3, 4));
  a.SetValid(true);
  EXPECT_FALSE((a * 0.5f).valid());
  EXPECT_TRUE((a * 0.5f + a * 1e-6f).valid());
  const Attributes zero = a * 0;
  EXPECT_FALSE(zero.valid());
  EXPECT_EQ(zero.startVelocity, Vec2(0));
  const TrajectorySample sample(Vec2(0, 1), a);
  EXPECT_EQ(sample.startVelocity(), Vec3(0, 4, 3));
}

TEST_F(Ballistics, ClosedFormFlights) {
  Vec2 v(0);
  float peak = 0, total = 0;
  EXPECT_TRUE(
      ProjectileMath::ComputeProjectileWithPeakHeight(Vec2(4, 0), 1.25f, -10, v, peak, total));
  EXPECT_THAT(v.x, FloatNear(4, 1e-5f));
  EXPECT_THAT(v.y, FloatNear(5, 1e-5f));
  EXPECT_THAT(peak, FloatNear(0.5f, 1e-6f));
  EXPECT_THAT(total, FloatNear(1, 1e-6f));

  EXPECT_TRUE(ProjectileMath::IsUnderParabola(Vec2(2, 1), Vec2(4, 5), -10));
  EXPECT_FALSE(ProjectileMath::IsUnderParabola(Vec2(2, 1.25f), Vec2(4, 5), -10));  // Strict.

  EXPECT_EQ(ProjectileMath::Get2DVec(Vec3(0, 3, 0)), Vec2(0, 3));
  EXPECT_EQ(ProjectileMath::Get2DVec(Vec3(3, 1, 4)), Vec2(5, 1));

  float speedSq = 1;
  // Aimed exactly along the line to the target: no arc passes through it.
  EXPECT_FALSE(ProjectileMath::ComputeProjectileSpeedSq(Vec2(1, 1), 0.7853982f, -10, speedSq));
  EXPECT_TRUE(ProjectileMath::ComputeProjectileSpeedSq(Vec2(4, 0), 0.7853982f, -10, speedSq));
  EXPECT_THAT(speedSq, FloatNear(40, 1e-3f));

  float radians = 0;
  EXPECT_FALSE(ProjectileMath::ComputeProjectileMinEffort(Vec2(4, 0), 0, 0.05f, 0.1f, -10, radians,
                                                          speedSq));
  EXPECT_EQ(radians, 0);
  EXPECT_TRUE(ProjectileMath::ComputeProjectileMinEffort(Vec2(4, 0), 0, 1.5f, 0.01f, -10, radians,
                                                         speedSq));
  EXPECT_THAT(radians, FloatNear(0.7853982f, 0.011f));  // 45 degrees costs least on the level.
}

TEST_F(Ballistics, PeakHeightsMeasureFromTheHigherEnd) {
  const Ref<HeightBasedProjectileSolver> solver =
      SceneObject::Create("Solver")->AddComponent<HeightBasedProjectileSolver>();
  solver->projectilePeakHeight = 1;
  EXPECT_EQ(solver->GetPeakHeight(-2), 1);
  EXPECT_EQ(solver->GetPeakHeight(0.5f), 1.5f);
  solver->peakMeasuredFrom = HeightBasedProjectileSolver::EPeakMeasurement::AboveTarget;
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

}  // namespace
}  // namespace skerwind::test
