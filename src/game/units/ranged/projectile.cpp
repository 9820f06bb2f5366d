/*
 * Steps a shot through its flight and blends precomputed trajectories as weighted sums.
 */
#include "game/units/ranged/projectile.h"

#include "engine/core/time.h"

namespace skerwind {

Projectile::Projectile(Vec3 velocity, const ProjectileSettings& settings)
    : velocity(velocity), settings(settings) {
  const float speed = Length(velocity);
  // A zero velocity has no direction, so the shot then starts at the origin.
  pos = speed > 0 ? velocity / speed * settings.startOffset : Vec3(0);
}

void Projectile::Step() { Step(Time::kFixedStep); }

void Projectile::Step(float dt) {
  // Drag acts on the velocity before gravity, and the move uses the result of both; another order
  // would change the landing point.
  velocity -= (velocity * dt) * settings.drag;
  velocity.y -= settings.gravity * dt;
  pos += velocity * dt;
}

Attributes operator*(Attributes a, float s) {
  a.startVelocity *= s;
  a.impactVelocity *= s;
  a.highPoint *= s;
  a.midPoint *= s;
  a.impactTime *= s;
  a.validity *= s;
  return a;
}

Attributes operator+(Attributes a, const Attributes& b) {
  a.startVelocity += b.startVelocity;
  a.impactVelocity += b.impactVelocity;
  a.highPoint += b.highPoint;
  a.midPoint += b.midPoint;
  a.impactTime += b.impactTime;
  a.validity += b.validity;
  return a;
}

}  // namespace skerwind
