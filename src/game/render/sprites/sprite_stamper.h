#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stack>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "game/gameflow/island/island_hooks.h"
#include "game/gameflow/level_hooks.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/prelude.h"
#include "game/render/sprites/sprite_mesh.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
class SpriteRenderer;
}  // namespace engine

namespace skerwind {

class SpriteStamperTrunk;

/// One mesh of `maxCount` quads filled as a ring: once full, each stamp replaces the oldest.
class SpriteStamper : public Component {
 public:
  REFLECT(SpriteStamper, Component);

  static Ref<SpriteStamper> NewSpriteStamper(Ref<Transform> parent, bool loose,
                                             const SpriteStampDef& stamp, int32_t key,
                                             int maxCount);

  void SetupBase(int capacity);
  void Setup(Ref<Material> material, Ref<Texture> texture, int capacity);
  void Add(SpriteStampDef stamp);
  /// Hides every quad; the ring goes on from where it was.
  void Clear();

  void OnDestroy() override;

  std::unique_ptr<SpriteMesh> spriteMesh;
  Ref<MeshRenderer> mr;
  Ref<MeshFilter> mf;
  int count = 0;
  int index = 0;
  int maxCount = 128;
  int32_t key = 0;
  bool loose = false;
  Ref<Material> srcMat;

 private:
  void ApplyAndIterate();
  std::vector<Ref<Material>> MaterialsFor(const Ref<Material>& material) const;
};

/// The stampers of one root, one for each material, texture and layer.
class SpriteStamperTrunk : public Component, public IIslandWipe {
 public:
  REFLECT(SpriteStamperTrunk, Component);

  static Ref<SpriteStamperTrunk> GetNew(Ref<Transform> parent, int count, bool loose);

  Ref<SpriteStamper> GetSpriteStamper(const SpriteStampDef& stamp);
  void Add(const SpriteStampDef& stamp) { GetSpriteStamper(stamp)->Add(stamp); }
  void Clear();
  void ReturnToPool();

  Routine<GenInfo> OnIslandWipe(Ref<Island> island) override;

  std::map<int32_t, Ref<SpriteStamper>> dict;
  int maxCount = 128;
  bool loose = true;
};

/// Where the decals of a navigation mesh, or the arrows stuck in a shield, are kept. It takes a
/// trunk from the pool on its first stamp and gives it back when the island is wiped.
class SpriteStamperRoot : public Component, public IIslandWipe {
 public:
  REFLECT(SpriteStamperRoot, Component);

  void Add(const SpriteStampDef& stamp);
  void ReturnTrunk();

  Routine<GenInfo> OnIslandWipe(Ref<Island> island) override;

  Ref<SpriteStamperTrunk> trunk;
  int maxCount = 128;
  bool loose = true;
};

/// Spare trunks, by capacity and kind, hidden under the pool's switched-off object.
class SpriteStamperPool : public Component, public LevelHooks::IAwake {
 public:
  REFLECT(SpriteStamperPool, Component);

  static Ref<SpriteStamperPool> Instance() { return instance; }
  static int GetKey(int count, bool loose) { return loose ? count : -count; }

  Ref<SpriteStamperTrunk> GetSpriteStamperTrunk(int count, bool loose);
  void ReturnToPool(Ref<SpriteStamperTrunk> trunk);

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  /// What the level's awake hook does, for a pool that has no manager.
  void Register();

 private:
  static inline Ref<SpriteStamperPool> instance;
  std::map<int, std::stack<Ref<SpriteStamperTrunk>>> pools;
};

/// A decal that lands on the ground: one of `sprites`, turned and sized at random, laid at a
/// position of a navigation mesh and kept by the root above that mesh.
class SpriteStamp : public Component {
 public:
  REFLECT(SpriteStamp, Component);

  void OnCreate() override;
  void Stamp(NavPos navPos, float scale);
  void PlayAt(NavPos navPos) { Stamp(navPos, 1); }
  /// The first root on `below` or above it that is switched on, which takes its stamps.
  static Ref<SpriteStamperRoot> FirstEnabledRoot(const SceneMember& below);

  Ref<SpriteRenderer> spriteRenderer;
  float scaleVariance = 0.1f;  ///< The size factor lies between 2^-scaleVariance and 1.
  bool flipX = true;
  bool flipY = true;
  std::vector<Ref<Sprite>> sprites;
  SpriteStampDef defaultStamp;
};

}  // namespace skerwind
