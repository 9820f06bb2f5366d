#pragma once

#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "game/gameflow/island/island_hooks.h"

namespace skerwind {

/// The ring of haze round an island: clear inside `minRad`, full from `maxRad` on. The outer
/// radius is its capsule's, which the wind, the camera's limits and the screenshots read as the
/// island's reach.
class Fog : public IslandComponent, public IIslandAwake, public IIslandEnter {
 public:
  REFLECT(Fog, IslandComponent);

  void OnIslandAwake(Ref<Island> island) override;
  Routine<GenInfo> OnIslandEnter(Ref<Island> island) override;
  void UpdateSize(Vec3 size);

  float minRad() const { return _minRad; }
  void SetMinRad(float value) { _minRad = value; }
  /// Zero without a capsule.
  float maxRad() const;
  void SetMaxRad(float value);

  Ref<CapsuleCollider> capsuleCollider;
  Ref<ParticleSystem> fogParticles;
  float _minRad = 0;
  float minRadMultiplier = 0.5f;
  float maxRadMultiplier = 1.2f;
  float minRadAdd = 1;
  float maxRadAdd = 2;
};

/// Adds a flat skirt to the sea of the merger above it on the island's first entry, out to thirty
/// island widths, so the haze has a floor to lie on to the horizon.
class FogMesh : public IslandComponent, public IIslandFirstEnter {
 public:
  REFLECT(FogMesh, IslandComponent);

  Routine<GenInfo> OnIslandFirstEnter(Ref<Island> island) override;

  /// Four quads from the island's corners, pulled in a little, to four far points on the axes,
  /// all at the height of the first position. Nothing is added when there is no position.
  static void AppendSkirt(std::vector<Vec3>& positions, std::vector<int>& indices, Vec3 size);

  static constexpr float kInset = 0.04f;
  static constexpr float kReach = 30;  ///< In island widths.
};

}  // namespace skerwind
