#pragma once

#include "engine/math/vector.h"
#include "game/prelude.h"

namespace skerwind {

struct IProjectileSolver;

/// A flight on a parabola worked out from its launch time, for leaps, bombs, mines and torches. Its
/// owner calls `Update` on its own updates and copies `position`; `Update` does not stop at the
/// target, so owners test `hasArrived`. A new record has arrived at once, at the origin.
class SimpleProjectile {
 public:
  /// Toward `endPos` by `solver`; a solver that fails leaves the record as it was.
  void Launch(Vec3 startPos, Vec3 endPos, float gravity, IProjectileSolver& solver);
  void Launch(Vec3 startPos, Vec3 launchVelocity, float gravity, float duration);
  void Update();

  float launchTime() const { return startTime; }
  float flightTime() const { return duration; }
  float currentTime() const;
  float timeRemaining() const;
  Vec3 position() const { return currentPos; }
  bool hasArrived() const { return duration <= currentTime(); }
  Vec3 velocity() const;
  Vec3 ComputeVeolcity() const { return velocity(); }
  Vec3 launchVelocity() const { return _launchVelocity; }
  void SetLaunchVelocity(Vec3 value) { _launchVelocity = value; }
  float Gravity() const { return gravity; }
  Vec3 StartPos() const { return startPos; }

 private:
  Vec3 startPos{0};
  Vec3 currentPos{0};
  Vec3 _launchVelocity{0};
  float duration = 0;
  float startTime = 0;
  float gravity = 0;
};

}  // namespace skerwind
