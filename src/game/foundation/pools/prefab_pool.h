#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/foundation/access/singleton.h"
#include "game/prelude.h"

namespace skerwind {

class PrefabPool;

/// The base of templates whose copies the `PooledPrefabManager` keeps for reuse.
class PoolablePrefab : public Component {
 public:
  REFLECT(PoolablePrefab, Component);

  /// On a template: the `M` of a copy, moved under `parent` with its world pose kept.
  template <class M = PoolablePrefab>
  Ref<M> GetInstance(Ref<Transform> parent) {
    const Ref<PoolablePrefab> copy = TakeCopy(parent);
    const Ref<M> itself = copy.As<M>();
    return itself ? itself : copy->GetComponent<M>();
  }

  // On a copy.
  void ReturnToPool();
  /// The template's local rotation and scale.
  Quat DefaultRotation() const;
  Vec3 DefaultScale() const;

  virtual void OnCreated() {}
  virtual void OnReturnedToPool() {}
  virtual void OnRemovedFromPool() {}

  Ref<PrefabPool> prefabPool;  ///< Of the template and of each of its copies.

 private:
  Ref<PoolablePrefab> TakeCopy(Ref<Transform> parent);
};

/// The spare copies of one template, hidden below an object that stays switched off.
class PrefabPool : public Component {
 public:
  REFLECT(PrefabPool, Component);

  Ref<PrefabPool> Setup(Ref<PoolablePrefab> original, int count, int capacity);

  Ref<PoolablePrefab> CreateInstance();
  /// Never refuses: an empty pool warns and makes another.
  Ref<PoolablePrefab> GetInstance(Ref<Transform> parent);
  void ReturnToPool(Ref<PoolablePrefab> instance);

  Ref<PoolablePrefab> Prefab() const { return prefab; }

 private:
  std::vector<Ref<PoolablePrefab>> stack;
  Ref<PoolablePrefab> prefab;
};

/// Holds a `PrefabPool` for each template: from the start for `defaults`, on demand for others.
class PooledPrefabManager : public Singleton<PooledPrefabManager> {
 public:
  REFLECT(PooledPrefabManager, Component);

  struct DefaultPoolable {
    REFLECT_FIELDS(DefaultPoolable, prefab, count);

    Ref<PoolablePrefab> prefab;
    int count = 0;
  };

  static Ref<PoolablePrefab> GetInstance(Ref<PoolablePrefab> prefab, Ref<Transform> parent);
  static void ReturnToPool(Ref<PoolablePrefab> instance) { instance->ReturnToPool(); }
  static void ReturnToPool(Ref<SceneObject> object);

  void OnCreate() override;
  Ref<PrefabPool> CreatePrefabPool(Ref<PoolablePrefab> prefab, int count, int capacity);

  std::vector<DefaultPoolable> defaults;
};

}  // namespace skerwind
