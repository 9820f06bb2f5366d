#pragma once

#include "game/units/ranged/shootable.h"

namespace skerwind {

/// The raiders' spinning hand axe. It moves first and then checks the stretch it covered; after any
/// hit it bounces away, off a victim upward and off the ground along it, raising dust. It never
/// sticks or shatters.
class ThrowingAxe : public Shootable, public ICollisionListener {
 public:
  REFLECT(ThrowingAxe, Shootable);

  static constexpr float rotationSpeed = 1500;  ///< Degrees a second of spin.

  void OnInstantiate() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionStay(const Collision& collision) override;

  void ProjectilingUpdate();
  void Bounce(Vec3 normal, Vec3 addedVelocity);
  void MaybeSplash();
  void Splash(Vec3 pos);

  Ref<Transform> rotator;
  std::string attackSound = "Sfx/Viking/Axe";
  std::string bounceSound = "Sfx/Viking/Axe/Bounce";
  std::string splashSound = "Sfx/Viking/Axe/Splash";
  int bounces = 0;
};

}  // namespace skerwind
