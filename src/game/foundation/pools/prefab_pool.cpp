/*
 * Hands out copies of templates and takes them back, with one `PrefabPool` for each template. A
 * request goes from the template to the static `PooledPrefabManager::GetInstance`, which makes a
 * pool if the template has none, and then to that pool. The `prefabPool` link, set on the template
 * and on its copies, ties these together: it finds the pool for a request, for a return and for
 * the default pose.
 */
#include "game/foundation/pools/prefab_pool.h"

#include "engine/core/clone.h"
#include "game/foundation/math/array_extensions.h"
#include "game/foundation/scene/scene_object_extensions.h"

namespace skerwind {
namespace {

constexpr int kOnDemandCount = 1;
constexpr int kOnDemandCapacity = 4;

}  // namespace

DECLARE(PoolablePrefab) { OPERATIONS(ReturnToPool); }
DECLARE(PrefabPool) {}
DECLARE(PooledPrefabManager) { FIELDS(defaults); }

Ref<PoolablePrefab> PoolablePrefab::TakeCopy(Ref<Transform> parent) {
  return PooledPrefabManager::GetInstance(this, parent);
}

void PoolablePrefab::ReturnToPool() { prefabPool->ReturnToPool(this); }

Quat PoolablePrefab::DefaultRotation() const {
  return prefabPool->Prefab()->transform->LocalRotation();
}

Vec3 PoolablePrefab::DefaultScale() const { return prefabPool->Prefab()->transform->LocalScale(); }

Ref<PrefabPool> PrefabPool::Setup(Ref<PoolablePrefab> original, int count, int capacity) {
  // Spares are parented here, so this one switch hides them all without touching their own active
  // state.
  sceneObject->SetActive(false);
  // This link marks the template as having a pool, so later requests skip the creation on demand.
  original->prefabPool = this;
  prefab = original;
  stack.clear();
  stack.reserve(std::max(capacity, 0));
  // New copies take the normal way in, so each gets `OnCreated` and then `OnReturnedToPool` before
  // its first use.
  for (int i = 0; i < count; ++i) ReturnToPool(CreateInstance());
  return this;
}

Ref<PoolablePrefab> PrefabPool::CreateInstance() {
  const Ref<PoolablePrefab> instance = Instantiate(prefab);
  instance->transform->SetParent(transform);
  // Set before `OnCreated`, so that an override can already ask for the template's default pose.
  instance->prefabPool = this;
  instance->OnCreated();
  return instance;
}

Ref<PoolablePrefab> PrefabPool::GetInstance(Ref<Transform> parent) {
  Ref<PoolablePrefab> instance = Pop(stack);
  if (!instance) {
    Log::Warning("{} pool empty, instantiating", prefab->Name());
    instance = CreateInstance();
  }
  // Moved before the hook runs, so that `OnRemovedFromPool` sees the new parent.
  instance->transform->SetParent(parent);
  instance->OnRemovedFromPool();
  return instance;
}

void PrefabPool::ReturnToPool(Ref<PoolablePrefab> instance) {
  // Given back twice, a copy must still go to only one taker.
  if (!Find(stack, instance)) stack.push_back(instance);
  instance->transform->SetParent(transform);
  instance->OnReturnedToPool();
}

void PooledPrefabManager::OnCreate() {
  Singleton::OnCreate();
  for (const auto& [prefab, count] : defaults) CreatePrefabPool(prefab, count, count);
}

Ref<PrefabPool> PooledPrefabManager::CreatePrefabPool(Ref<PoolablePrefab> prefab, int count,
                                                      int capacity) {
  return AddEmptyChild(sceneObject)->AddComponent<PrefabPool>()->Setup(prefab, count, capacity);
}

Ref<PoolablePrefab> PooledPrefabManager::GetInstance(Ref<PoolablePrefab> prefab,
                                                     Ref<Transform> parent) {
  if (!prefab->prefabPool) {
    Log::Warning("No pool for {}, creating one", prefab->Name());
    // One copy is made, with room for four, and the request below takes it at once. A second
    // request before it comes back finds the pool empty.
    Instance()->CreatePrefabPool(prefab, kOnDemandCount, kOnDemandCapacity);
  }
  return prefab->prefabPool->GetInstance(parent);
}

void PooledPrefabManager::ReturnToPool(Ref<SceneObject> object) {
  object->GetComponent<PoolablePrefab>()->ReturnToPool();
}

}  // namespace skerwind
