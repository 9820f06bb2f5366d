#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// Closed-form parabolic flight. A flight is worked out in the vertical plane of the throw: a plane
/// vector's x is the horizontal distance (never negative) and its y the height. Gravity is signed,
/// negative downwards; angles are radians.
namespace ProjectileMath {

inline constexpr float kNoSolution = 3.4028235e38f;

Vec2 Get2DVec(Vec3 v);
/// The plane vector `p` laid along the horizontal direction of `d`; no direction when `d` is
/// vertical.
Vec3 Get3DVec(Vec2 p, Vec3 d);
Vec2 GetLaunchVelocity(float speed, float angleRadians);
Vec3 GetLaunchVelocity(Vec3 d, float angleRadians, float speed);
void BreakLaunchVectorToAngleAndSpeed(Vec2 v, float& elevationRadians, float& speedSq);
void BreakLaunchVectorToAngleAndSpeed(Vec3 v, float& elevationRadians, float& speedSq);
Vec3 GetDisplacementAtTime(Vec3 v, float g, float t);
Vec2 GetDisplacementAtTime(Vec2 v, float g, float t);
inline float GetPeakTime(float launchVelocityVertical, float g) {
  return -launchVelocityVertical / g;
}
inline float GetTimeToHorizontal(float launchSpeedHorizontal, float distanceHorizontal) {
  return distanceHorizontal / launchSpeedHorizontal;
}
/// Whether a launch at `elevation` passes through the point; the squared speed it needs.
bool ComputeProjectileSpeedSq(Vec2 d, float elevation, float g, float& speedSq);
bool ComputeProjectileSpeedSq(Vec3 d, float elevation, float g, float& speedSq);
/// A coarse search for the elevation that needs the least speed.
bool ComputeProjectileMinEffort(Vec2 d, float minElevationRads, float maxElevationRads,
                                float searchStep, float g, float& outRadians, float& speedSq);
bool ComputeProjectileMinEffort(Vec3 d, float minElevationRads, float maxElevationRads,
                                float searchStep, float g, float& outRadians, float& speedSq);
/// A flight that peaks `peakHeight` above the launch point. Not a number when the target lies
/// above the peak.
bool ComputeProjectileWithPeakHeight(Vec2 d, float peakHeight, float g, Vec2& launchVelocity,
                                     float& peakTime, float& targetTime);
bool ComputeProjectileWithFixedHorizonalSpeed(Vec2 d, float horizontalSpeed, float g,
                                              Vec2& launchVelocity);
bool ComputeProjectileWithFixedHorizonalSpeed(Vec3 d, float horizontalSpeed, float g,
                                              Vec2& launchVelocity);
bool ComputeProjectileWithFixedLinearSpeed(Vec2 d, float linearSpeed, float g,
                                           Vec2& launchVelocity);
bool ComputeProjectileWithFixedLinearSpeed(Vec3 d, float linearSpeed, float g,
                                           Vec2& launchVelocity);
/// Whether the target lies strictly below the launch's parabola.
bool IsUnderParabola(Vec2 target, Vec2 launchVelocity, float g);
bool IsUnderParabola(Vec3 target, Vec2 launchVelocity, float g);

}  // namespace ProjectileMath

/// Picks a launch velocity that carries a lobbed object over a plane displacement.
struct IProjectileSolver {
  virtual ~IProjectileSolver() = default;
  /// False when there is none; callers then do not launch.
  virtual bool SolveProjectile(Vec2 targetDisplacement, float gravity, Vec2& launchVelocity,
                               float& timeToTarget) = 0;
};

/// Lobs over a peak of a set height, with a random extra of up to `projectilePeakError`. Bombs,
/// mines, torches and leaping units fly with it.
class HeightBasedProjectileSolver : public Component, public IProjectileSolver {
 public:
  REFLECT(HeightBasedProjectileSolver, Component);

  enum class EPeakMeasurement { AboveLaunch, AboveTarget, AboveHighest };

  bool SolveProjectile(Vec2 targetDisplacement, float gravity, Vec2& launchVelocity,
                       float& timeToTarget) override;
  /// Draws one peak height for a target at `targetHeight`.
  float GetPeakHeight(float targetHeight);

  float projectilePeakHeight = 1;
  float projectilePeakError = 0;
  EPeakMeasurement peakMeasuredFrom = EPeakMeasurement::AboveHighest;
};

}  // namespace skerwind
