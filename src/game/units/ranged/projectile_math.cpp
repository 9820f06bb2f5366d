/*
 * Solves drag-free throws in closed form and picks launch velocities for lobbed objects. The Vec3
 * overloads flatten their displacement with Get2DVec and call the plane versions, so the heading
 * is lost and Get3DVec must put it back. HeightBasedProjectileSolver first chooses a peak height,
 * then lets ComputeProjectileWithPeakHeight derive the velocity and the flight time. Gravity must
 * be passed as a negative number throughout, since the signs in the roots and quotients depend on
 * it.
 */
#include "game/units/ranged/projectile_math.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/math/random.h"

namespace skerwind {

DECLARE(HeightBasedProjectileSolver) {
  FIELDS(projectilePeakHeight, projectilePeakError, peakMeasuredFrom);
}

namespace ProjectileMath {

// The horizontal length becomes x and the height keeps its sign: (3, 2, 4) gives (5, 2).
Vec2 Get2DVec(Vec3 v) { return Vec2(std::sqrt(v.x * v.x + v.z * v.z), v.y); }

Vec3 Get3DVec(Vec2 p, Vec3 d) {
  const Vec3 n = Normalized(Vec3(d.x, 0, d.z));
  return Vec3(n.x * p.x, p.y, n.z * p.x);
}

Vec2 GetLaunchVelocity(float speed, float angleRadians) {
  return Vec2(std::cos(angleRadians), std::sin(angleRadians)) * speed;
}

Vec3 GetLaunchVelocity(Vec3 d, float angleRadians, float speed) {
  const Vec3 n = Normalized(Vec3(d.x, 0, d.z));
  return Vec3(n.x * std::cos(angleRadians), std::sin(angleRadians), n.z * std::cos(angleRadians)) *
         speed;
}

void BreakLaunchVectorToAngleAndSpeed(Vec2 v, float& elevationRadians, float& speedSq) {
  elevationRadians = std::atan2(v.y, v.x);
  speedSq = v.x * v.x + v.y * v.y;
}

void BreakLaunchVectorToAngleAndSpeed(Vec3 v, float& elevationRadians, float& speedSq) {
  BreakLaunchVectorToAngleAndSpeed(Get2DVec(v), elevationRadians, speedSq);
}

Vec3 GetDisplacementAtTime(Vec3 v, float g, float t) {
  return Vec3(v.x * t, v.y * t + 0.5f * g * t * t, v.z * t);
}

Vec2 GetDisplacementAtTime(Vec2 v, float g, float t) {
  return Vec2(v.x * t, v.y * t + 0.5f * g * t * t);
}

// Solves y = x tan(a) + g x² / (2 v² cos²(a)) for v². With d = (10, 0), 45 degrees and g = -10
// this is -1000 / -10 = 100, a speed of 10.
bool ComputeProjectileSpeedSq(Vec2 d, float elevation, float g, float& speedSq) {
  speedSq = 0;
  if (elevation >= 3.1415927f || elevation <= -3.1415927f) return false;
  const float tanTheta = std::tan(elevation);
  // Gravity only bends the path down, so a point on or above the straight launch line is out of
  // reach. Past this test the divisor is negative like `g`, which keeps the result positive.
  if (d.x * tanTheta <= d.y) return false;
  const float cosTheta = std::cos(elevation);
  speedSq = g * d.x * d.x / (2 * cosTheta * cosTheta * (d.y - d.x * tanTheta));
  return true;
}

bool ComputeProjectileSpeedSq(Vec3 d, float elevation, float g, float& speedSq) {
  return ComputeProjectileSpeedSq(Get2DVec(d), elevation, g, speedSq);
}

// Walks upward from the direct line to the target, or from the minimum if that is steeper, and
// stops short of 90 degrees. The starting angle itself is not tried. `searchStep` must be above
// zero, as it alone carries the angle to the limit.
bool ComputeProjectileMinEffort(Vec2 d, float minElevationRads, float maxElevationRads,
                                float searchStep, float g, float& outRadians, float& speedSq) {
  float theta = std::max(minElevationRads, std::atan2(d.y, d.x));
  const float thetaMax = std::min(maxElevationRads, 1.5707964f);
  speedSq = kNoSolution;
  outRadians = theta;
  while (true) {
    theta += searchStep;
    if (theta >= thetaMax) break;
    float candidate = 0;
    if (ComputeProjectileSpeedSq(d, theta, g, candidate) && candidate < speedSq) {
      speedSq = candidate;
      // Once a solution is known, the first angle that does no better ends the search: the needed
      // speed falls to a single minimum and then rises.
      outRadians = theta;
    } else if (speedSq < kNoSolution) {
      return true;
    }
  }
  return speedSq < kNoSolution;
}

bool ComputeProjectileMinEffort(Vec3 d, float minElevationRads, float maxElevationRads,
                                float searchStep, float g, float& outRadians, float& speedSq) {
  return ComputeProjectileMinEffort(Get2DVec(d), minElevationRads, maxElevationRads, searchStep, g,
                                    outRadians, speedSq);
}

// The rise fixes the vertical speed, and rise plus fall time fixes the horizontal one. For d = (6,
// 0), a peak of 5 and g = -10, the vertical speed is 10, rise and fall take 1 s each, and the
// horizontal speed is 6 / 2 = 3.
bool ComputeProjectileWithPeakHeight(Vec2 d, float peakHeight, float g, Vec2& launchVelocity,
                                     float& peakTime, float& targetTime) {
  launchVelocity.y = std::sqrt(-2 * g * peakHeight);
  peakTime = -launchVelocity.y / g;
  const float fallTime = std::sqrt(2 * (d.y - peakHeight) / g);
  targetTime = peakTime + fallTime;
  launchVelocity.x = d.x / targetTime;
  return true;
}

// The distance sets the flight time, so it must not be zero. For d = (10, 0), speed 5 and g = -10,
// t is 2 and the vertical speed 0 + 10 = 10.
bool ComputeProjectileWithFixedHorizonalSpeed(Vec2 d, float horizontalSpeed, float g,
                                              Vec2& launchVelocity) {
  const float t = d.x / horizontalSpeed;
  launchVelocity = Vec2(horizontalSpeed, d.y / t - 0.5f * g * t);
  return true;
}

bool ComputeProjectileWithFixedHorizonalSpeed(Vec3 d, float horizontalSpeed, float g,
                                              Vec2& launchVelocity) {
  return ComputeProjectileWithFixedHorizonalSpeed(Get2DVec(d), horizontalSpeed, g, launchVelocity);
}

bool ComputeProjectileWithFixedLinearSpeed(Vec2 d, float linearSpeed, float g,
                                           Vec2& launchVelocity) {
  // `linearSpeed` is measured along the straight line to the target; for d = (3, 4) and speed 10
  // the horizontal share is 6.
  const float horizontal = d.x * linearSpeed / std::sqrt(d.x * d.x + d.y * d.y);
  return ComputeProjectileWithFixedHorizonalSpeed(d, horizontal, g, launchVelocity);
}

bool ComputeProjectileWithFixedLinearSpeed(Vec3 d, float linearSpeed, float g,
                                           Vec2& launchVelocity) {
  return ComputeProjectileWithFixedLinearSpeed(Get2DVec(d), linearSpeed, g, launchVelocity);
}

bool IsUnderParabola(Vec2 target, Vec2 launchVelocity, float g) {
  const float t = target.x / launchVelocity.x;
  return target.y < launchVelocity.y * t + 0.5f * g * t * t;
}

bool IsUnderParabola(Vec3 target, Vec2 launchVelocity, float g) {
  return IsUnderParabola(Get2DVec(target), launchVelocity, g);
}

}  // namespace ProjectileMath

// Heights are relative to the launch, so 0 in the last case is the launch point: with a peak
// height of 1, a target at -3 gives a peak of 1 and a target at 2 gives 3, before the random
// extra.
float HeightBasedProjectileSolver::GetPeakHeight(float targetHeight) {
  const float r = Random::Value();
  float reference = projectilePeakHeight;
  switch (peakMeasuredFrom) {
    case EPeakMeasurement::AboveLaunch:
      break;
    case EPeakMeasurement::AboveTarget:
      reference = targetHeight + projectilePeakHeight;
      break;
    case EPeakMeasurement::AboveHighest:
      reference = std::max(targetHeight, 0.0f) + projectilePeakHeight;
      break;
  }
  return reference + r * projectilePeakError;
}

bool HeightBasedProjectileSolver::SolveProjectile(Vec2 targetDisplacement, float gravity,
                                                  Vec2& launchVelocity, float& timeToTarget) {
  if (targetDisplacement.y > GetPeakHeight(targetDisplacement.y))
    Log::Error("HeightBasedProjectileSolver.SolveProjectile failed to get a suitable peak height");
  float peakTime = 0;
  return ProjectileMath::ComputeProjectileWithPeakHeight(
      targetDisplacement, GetPeakHeight(targetDisplacement.y), gravity, launchVelocity, peakTime,
      timeToTarget);
}

}  // namespace skerwind
