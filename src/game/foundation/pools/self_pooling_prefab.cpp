/*
 * Lets a template keep its own copies in a fixed ring of slots, where a copy that is switched off
 * counts as free. `TakeCopy` looks for a free slot, then refills the slot of a destroyed copy,
 * then tries to grow, and otherwise returns an empty handle. The `PoolManager` must have been
 * woken before `Initialize`, since the pool's container goes below its own.
 */
#include "game/foundation/pools/self_pooling_prefab.h"

#include <optional>

#include "engine/core/clone.h"
#include "game/foundation/pools/pool_manager.h"
#include "game/foundation/scene/scene_object_extensions.h"

namespace skerwind {

DECLARE(SelfPoolingPrefab) {
  FIELDS(initialPoolSize, canGrow, maxSize);
  OPERATIONS(ReturnToPool);
}

void SelfPoolingPrefab::Initialize() {
  // A pool that has grown is kept as it is, while `Clear` resets both values and so makes the next
  // call build anew.
  if (container && capacity >= initialPoolSize) return;
  Clear();
  container = AddEmptyChild(PoolManager::Instance()->PoolContainer(), Name() + "Pool");
  capacity = initialPoolSize;
  FillToCapacity();
}

void SelfPoolingPrefab::FillToCapacity() {
  while (SlotCount() < capacity) itemPool.push_back(InstantiateItem());
}

Ref<SelfPoolingPrefab> SelfPoolingPrefab::InstantiateItem() {
  const Ref<SelfPoolingPrefab> copy = Instantiate(Ref(this));
  // Only copies have an owner, which is how `OnDisable` tells them from the template.
  copy->owner = this;
  copy->container = container;
  copy->transform->SetParent(container);
  copy->OnInstantiate();
  copy->sceneObject->SetActive(false);
  return copy;
}

Ref<SelfPoolingPrefab> SelfPoolingPrefab::TakeCopy() {
  if (itemPool.empty() || !itemPool.front()) {
    Log::Warning("Self-Pooling Prefab [{}] is being created on-demand (add it to the pool manager)",
                 Name());
    Initialize();
  }
  Ref<SelfPoolingPrefab> copy = ClaimSlot();
  if (!copy && TryGrowPool()) copy = ClaimSlot();
  if (!copy) {
    Log::Warning("Pool failed to spawn an item");
    return {};
  }
  RemoveFromPool(copy);
  copy->OnGet();
  return copy;
}

/// The next spare copy, or failing that a new one in the place of one that was destroyed.
Ref<SelfPoolingPrefab> SelfPoolingPrefab::ClaimSlot() {
  std::optional<int> gap;
  for (int i = 0; i < SlotCount(); ++i) {
    // The search resumes after the slot handed out last and wraps round: with 16 slots and
    // `nextIdx` at 15, it looks at slot 15 and then at 0.
    const int slot = (i + nextIdx) % SlotCount();
    const Ref<SelfPoolingPrefab> copy = itemPool[slot];
    if (copy && !copy->sceneObject->IsActiveSelf()) {
      nextIdx = slot + 1;
      return copy;
    }
    if (!copy && !gap) gap = slot;
  }
  if (!gap) return {};
  const Ref<SelfPoolingPrefab> replacement = InstantiateItem();
  return itemPool.at(*gap) = replacement;
}

bool SelfPoolingPrefab::TryGrowPool() {
  if (!canGrow) return false;
  // With the default sizes, 16 slots become 32, 64, 128 and 256, after which the result is no
  // larger and growth fails.
  const int grown = std::min(2 * SlotCount(), maxSize);
  if (grown <= SlotCount()) {
    Log::Error("Pool failed to grow beyond {}", SlotCount());
    return false;
  }
  capacity = grown;
  FillToCapacity();
  return true;
}

void SelfPoolingPrefab::RepairPool() {
  // Dropping the empty slots brings the count below `capacity`, and the refill makes up the
  // difference.
  std::erase(itemPool, nullptr);
  FillToCapacity();
}

void SelfPoolingPrefab::Clear() {
  // Copies in use may be parented elsewhere and would outlive the container, so each is destroyed
  // by itself.
  for (const Ref<SelfPoolingPrefab>& copy : std::exchange(itemPool, {})) {
    if (copy) Destroy(copy->sceneObject);
  }
  if (container) Destroy(container->sceneObject);
  container = nullptr;
  capacity = 0;
  nextIdx = 0;
}

void SelfPoolingPrefab::ReturnToPool() {
  sceneObject->SetActive(false);
  ReturnToParent();
}

void SelfPoolingPrefab::ReturnToParent() {
  // An object that is about to be destroyed stays where it is.
  if (container && !sceneObject->IsDoomed()) transform->SetParent(container);
}

void SelfPoolingPrefab::OnDisable() {
  if (owner) ReturnToParent();
}

}  // namespace skerwind
