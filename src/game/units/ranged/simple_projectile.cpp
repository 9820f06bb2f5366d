/*
 * Evaluates a flight in closed form: both launches record a start point, a velocity, a gravity and
 * the present time, and later positions and velocities follow from the time elapsed since then, so
 * no error builds up from update to update.
 */
#include "game/units/ranged/simple_projectile.h"

#include "engine/core/time.h"
#include "game/units/ranged/projectile_math.h"

namespace skerwind {

void SimpleProjectile::Launch(Vec3 start, Vec3 endPos, float g, IProjectileSolver& solver) {
  const Vec3 d = endPos - start;
  Vec2 plane(0);
  float time = 0;
  if (!solver.SolveProjectile(ProjectileMath::Get2DVec(d), g, plane, time)) return;
  _launchVelocity = ProjectileMath::Get3DVec(plane, d);
  startPos = currentPos = start;
  duration = time;
  gravity = g;
  startTime = Time::Now();
}

void SimpleProjectile::Launch(Vec3 start, Vec3 velocity, float g, float flightDuration) {
  startPos = currentPos = start;
  _launchVelocity = velocity;
  gravity = g;
  duration = flightDuration;
  startTime = Time::Now();
}

void SimpleProjectile::Update() {
  currentPos = startPos + ProjectileMath::GetDisplacementAtTime(_launchVelocity, gravity,
                                                                Time::Now() - startTime);
}

float SimpleProjectile::currentTime() const { return Time::Now() - startTime; }

// `currentTime` keeps growing after the arrival, so the difference is held at zero.
float SimpleProjectile::timeRemaining() const { return std::max(duration - currentTime(), 0.0f); }

Vec3 SimpleProjectile::velocity() const {
  // Gravity is added, so a downward pull is negative: 5 upward under -10 is 0 after half a second.
  return Vec3(_launchVelocity.x, _launchVelocity.y + gravity * currentTime(), _launchVelocity.z);
}

}  // namespace skerwind
