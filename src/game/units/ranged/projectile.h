#pragma once

#include "engine/core/reflect.h"
#include "engine/math/vector.h"
#include "game/prelude.h"

namespace skerwind {

/// The flight settings of a shooter's trajectory grid. Live shots fly with the very values the grid
/// was built with, so a shot launched from the grid lands where the grid said.
struct ProjectileSettings {
  REFLECT_FIELDS(ProjectileSettings, minSpeed, maxSpeed, drag, startOffset, gravity);

  float minSpeed = 4;     ///< The slowest launch the grid builder allows.
  float maxSpeed = 12;    ///< The fastest launch the grid builder allows.
  float drag = 0;         ///< Velocity-proportional, a second.
  float startOffset = 0;  ///< How far along the launch a shot starts.
  float gravity = 9.8f;   ///< Downward, positive.
};

/// An arrow's or an axe's flight, stepped once per fixed step by semi-implicit Euler: drag, then
/// gravity, then the move. The grid builder steps the same record.
struct Projectile {
  Projectile() = default;
  /// Starts `startOffset` along the velocity from the launch point, which is the origin here.
  Projectile(Vec3 velocity, const ProjectileSettings& settings);

  /// One fixed step.
  void Step();
  /// A step of `dt` seconds; `Step` uses the fixed step.
  void Step(float dt);

  Vec3 pos{0};
  Vec3 velocity{0};
  ProjectileSettings settings;
};

/// One trajectory in the vertical plane of a shot: x runs toward the target, y is up, positions are
/// relative to the launch point. A grid blends them with weights, `validity` included.
struct Attributes {
  REFLECT_FIELDS(Attributes, startVelocity, impactVelocity, highPoint, midPoint, impactTime,
                 validity);

  Attributes() = default;
  explicit Attributes(Vec2 startVelocity) : startVelocity(startVelocity) {}

  bool valid() const { return validity > 0.5f; }
  void SetValid(bool value) { validity = value ? 1.0f : 0.0f; }

  friend Attributes operator*(Attributes a, float s);
  friend Attributes operator+(Attributes a, const Attributes& b);

  Vec2 startVelocity{0};
  Vec2 impactVelocity{0};
  Vec2 highPoint{0};  ///< The apex above the launch height.
  Vec2 midPoint{0};   ///< On or near the arc between launch and impact.
  float impactTime = 0;
  float validity = 0;  ///< 1 valid, 0 not; fractions once blended.
};

/// A blended trajectory turned toward its target: plane vectors become world offsets from the
/// launch point.
struct TrajectorySample {
  TrajectorySample() = default;
  TrajectorySample(Vec2 dirXZ, const Attributes& attributes)
      : attributes(attributes), dirXZ(dirXZ) {}

  Vec3 To3D(Vec2 v) const { return Vec3(dirXZ.x * v.x, v.y, dirXZ.y * v.x); }
  Vec3 startVelocity() const { return To3D(attributes.startVelocity); }
  Vec3 impactVelocity() const { return To3D(attributes.impactVelocity); }
  Vec3 highPoint() const { return To3D(attributes.highPoint); }
  Vec3 midPoint() const { return To3D(attributes.midPoint); }
  float impactTime() const { return attributes.impactTime; }
  float validity() const { return attributes.validity; }
  bool valid() const { return attributes.valid(); }

  Attributes attributes;
  Vec2 dirXZ{0};  ///< The unit horizontal direction toward the target, as world (x, z).
};

}  // namespace skerwind
