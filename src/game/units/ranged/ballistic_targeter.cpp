/*
 * Answers whether a lob can get from one spot to another, testing the reference arc before the
 * flight is solved and traced. The solver works on the offset flattened to 2D, and its launch
 * velocity is turned back into 3D along the same offset to place the points for the raycasts.
 * Without a solver nothing is in reach.
 */
#include "game/units/ranged/ballistic_targeter.h"

#include "engine/physics/physics.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/units/ranged/projectile_math.h"

namespace skerwind {

DECLARE(BallisticTargeter) {
  FIELDS(referenceLaunchSpeed, referenceAngle, projectileGravityScale, layers, testVerticalOffset);
}

float BallisticTargeter::projectileGravity() const {
  return Physics::kGravity.y * projectileGravityScale;
}

IProjectileSolver* BallisticTargeter::solver() {
  if (!_solver) {
    if (const Ref<HeightBasedProjectileSolver> found = GetComponent<HeightBasedProjectileSolver>())
      _solver = found.Get();
  }
  return _solver;
}

bool BallisticTargeter::IsTargetable(const NavSpot& origin, const NavSpot& target, int&) {
  if (&origin == &target) return false;
  return CanReach(origin.transform->Position(), target.transform->Position());
}

bool BallisticTargeter::CanReach(Vec3 origin, Vec3 target) {
  const Vec3 d = target - origin;
  // The reach is bounded by a fixed arc under plain gravity, whatever the solver would try.
  const Vec2 reference = ProjectileMath::GetLaunchVelocity(referenceLaunchSpeed, angleRadians());
  if (!ProjectileMath::IsUnderParabola(d, reference, Physics::kGravity.y)) return false;

  IProjectileSolver* launcher = solver();
  const float g = projectileGravity();
  Vec2 launch(0);
  float timeToTarget = 0;
  if (!launcher || !launcher->SolveProjectile(ProjectileMath::Get2DVec(d), g, launch, timeToTarget))
    return false;
  const Vec3 v = ProjectileMath::Get3DVec(launch, d);
  const float tPeak = ProjectileMath::GetPeakTime(v.y, g);
  // Half the falling time, not half the height: a peak at 0.4 and a landing at 1.0 put this point
  // at 0.7.
  const float tMid = tPeak + 0.5f * (timeToTarget - tPeak);
  const Vec3 peak = origin + ProjectileMath::GetDisplacementAtTime(v, g, tPeak);
  const Vec3 falling = origin + ProjectileMath::GetDisplacementAtTime(v, g, tMid);
  // Ending the last leg above the spot keeps the ground there from counting as an obstacle.
  const Vec3 landing = target + Vec3(0, testVerticalOffset, 0);
  return !Raycast(origin, peak) && !Raycast(peak, falling) && !Raycast(falling, landing);
}

bool BallisticTargeter::Raycast(Vec3 start, Vec3 end) const {
  if (layers.bits == 0) return false;
  const float length = Distance(start, end);
  // Points that coincide have no direction to divide out, and count as clear.
  if (!(length > 0)) return false;
  return static_cast<bool>(Physics::Raycast(Ray(start, (end - start) / length), length, layers));
}

}  // namespace skerwind
