#pragma once

#include <array>

#include "game/units/ranged/shootable.h"

namespace skerwind {

class BatchedSprite;

/// The heavy raider archers' bolt: it passes through bodies and skims off low ground, losing
/// energy each time, and hurts in proportion; below `minEnergy` it tumbles. It stretches with speed
/// and reddens with every kill of its flight.
class TankArcherArrow : public ArrowShot {
 public:
  REFLECT(TankArcherArrow, ArrowShot);

  static constexpr int kHits = 8;

  void OnInstantiate() override;
  void OnGet() override;
  void Shoot(const Ref<Agent>& shooter, Vec3 velocity, const ProjectileSettings& projectileSettings,
             const AttackSettings& attackSettings, LayerMask mask0, LayerMask mask1) override;
  void OnCollisionEnter(const Collision& collision) override;

  void Splash(Vec3 pos);
  void Stick(const RaycastHit& hit);
  void Tumble();

  Ref<BatchedSprite> batchedSprite;
  float energy = 1;
  float minEnergy = 0.5f;

  /// Who this flight has struck: a body it is passing through is not struck again on the next
  /// step.
  std::vector<Ref<Agent>> struck;

  /// One buffer for every heavy bolt's casts; each step fills and reads it at once.
  static inline std::array<RaycastHit, kHits> hits{};

 private:
  void HeavyFlightStep();
};

}  // namespace skerwind
