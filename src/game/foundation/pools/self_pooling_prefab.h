#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// The base of templates that carry their own pool of copies: arrows, ragdolls, torches. A copy is
/// in use while its object is switched on. List the template in the `PoolManager`.
class SelfPoolingPrefab : public Component {
 public:
  REFLECT(SelfPoolingPrefab, Component);

  // On the template.

  /// The `M` of a copy that was just switched on. Empty when all are in use and the pool cannot
  /// grow, so test it.
  template <class M = SelfPoolingPrefab>
  Ref<M> GetInstance() {
    const Ref<SelfPoolingPrefab> copy = TakeCopy();
    const Ref<M> itself = copy.As<M>();
    return itself || !copy ? itself : copy->GetComponent<M>();
  }
  /// Makes the first copies, unless that was done.
  void Initialize();
  /// Doubles the pool, up to `maxSize`.
  bool TryGrowPool();
  /// Replaces the copies that others have destroyed.
  void RepairPool();
  /// Destroys all copies, those in use too.
  void Clear();
  int SlotCount() const { return static_cast<int>(itemPool.size()); }

  // On a copy.

  void ReturnToPool();
  /// Moves it back under the pool's container, keeping its world pose.
  void ReturnToParent();
  static void RemoveFromPool(Ref<SelfPoolingPrefab> copy) { copy->sceneObject->SetActive(true); }

  /// A copy whose carrier is switched off or destroyed moves under the container, still in use.
  /// Overrides call this.
  void OnDisable() override;
  /// Once, when the copy was made and before it is first switched off.
  virtual void OnInstantiate() {}
  /// Each time that it was handed out.
  virtual void OnGet() {}

  int initialPoolSize = 16;
  bool canGrow = false;
  int maxSize = 256;

 protected:
  Ref<SelfPoolingPrefab> owner;  ///< The template, on a copy.
  Ref<Transform> container;

 private:
  Ref<SelfPoolingPrefab> TakeCopy();
  Ref<SelfPoolingPrefab> ClaimSlot();
  Ref<SelfPoolingPrefab> InstantiateItem();
  void FillToCapacity();

  std::vector<Ref<SelfPoolingPrefab>> itemPool;
  int capacity = 0;  ///< How many slots there ought to be.
  int nextIdx = 0;
};

}  // namespace skerwind
