#pragma once

#include <memory>
#include <string>

#include "engine/math/quaternion.h"
#include "game/foundation/pools/self_pooling_prefab.h"

namespace engine {
class ParticleSystem;
}

namespace skerwind {

class House;
class SimpleProjectile;
struct IProjectileSolver;

/// A burning torch that a raider throws at a house: it flies there on a lob, spinning, and on
/// landing sets the house burning, or finishes it. Pooled; it goes back when it lands.
class Torch : public SelfPoolingPrefab {
 public:
  REFLECT(Torch, SelfPoolingPrefab);

  Torch();
  ~Torch() override;

  void Shoot(Vec3 start, const Ref<House>& target);

  void OnInstantiate() override;
  void OnEnable() override;
  void Update() override;

  Ref<House> house;
  Quat initialQuat;
  std::unique_ptr<SimpleProjectile> projectile;
  float projectileGravityScale = 1.1f;
  float rotationSpeed = 500;
  std::string throwSound = "Sfx/Torch/Throw";
  Ref<ParticleSystem> impactParticle;
  std::string impactAudioID;
  float cameraShake = 0.25f;
  IProjectileSolver* solver = nullptr;
  bool thrown = false;
};

}  // namespace skerwind
