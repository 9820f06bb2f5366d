#pragma once

#include <array>
#include <vector>

#include "game/foundation/access/singleton.h"
#include "game/gameflow/level_hooks.h"

namespace engine {
class Mesh;
}

namespace skerwind {

/// One mesh of 256 dust puffs for the whole island, filled in turn. Every puff's four corners hold
/// its spawn point, and its tangents the direction and the wind's clock at its spawn, from which
/// the dust shader grows and fades it; a spawn costs eight writes and at most one upload a frame.
/// Every third puff goes to the longer-lived upper half.
class DustParticles : public Singleton<DustParticles>,
                      public LevelHooks::IAwake,
                      public LevelHooks::IWipeIsland {
 public:
  REFLECT(DustParticles, Component);

  static constexpr int count = 256;
  static constexpr int halfCount = 128;
  static constexpr int vertCount = 1024;
  static constexpr float kDead = -10;  ///< The spawn time of a puff that is not there.

  void SpawnParticles(Vec3 position, Vec3 direction);
  void SpawnParticles(Vec3 position) { SpawnParticles(position, Vec3(0)); }
  void Clear();
  static int GetVertIndexFromIndex(int index);

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnWipe(Ref<Island> island) override;
  void LateUpdate() override;
  void OnDestroy() override;

  int Index() const { return index; }
  const Vec4& TangentOf(int slot) const { return tangents[static_cast<size_t>(slot) * 4]; }

 private:
  /// More spawns than these in one frame send the whole mesh.
  static constexpr size_t kMostSpawnsCopied = 32;

  std::array<Vec3, vertCount> verts{};
  std::array<Vec4, vertCount> tangents{};
  std::vector<int> spawned;  ///< The slots spawned since the mesh was last written.
  Ref<Mesh> mesh;
  int index = 0;
  bool dirty = false;
};

}  // namespace skerwind
