/*
 * Prepares, collects and destroys the pools of the listed templates as the level hooks fire.
 * `OnAwake` has to come first, because it sets the instance and the container that the templates'
 * `Initialize` looks up.
 */
#include "game/foundation/pools/pool_manager.h"

#include "game/foundation/pools/self_pooling_prefab.h"
#include "game/foundation/scene/scene_object_extensions.h"

namespace skerwind {

DECLARE(PoolManager) { FIELDS(DefaultPools); }

void PoolManager::OnAwake(Ref<IslandGameplayManager> manager) {
  instance = this;
  poolContainer = AddEmptyChild(transform, "Container");
}

void PoolManager::WakeAtOnce() {
  sceneObject->SetActive(true);
  OnAwake({});
  for (const Ref<SelfPoolingPrefab>& prefab : DefaultPools) {
    if (prefab) prefab->Initialize();
  }
}

Routine<> PoolManager::OnSetupRoutine(Ref<Island> island) {
  // The handle is copied because the loop body suspends, and a reference into the list would not
  // survive a change to it.
  for (const Ref<SelfPoolingPrefab> prefab : DefaultPools) {
    co_yield NextFrame{};
    if (prefab) prefab->Initialize();
    co_yield NextFrame{};
    // `Initialize` leaves a filled pool alone, so gaps in it are closed here.
    if (prefab) prefab->RepairPool();
  }
  co_yield NextFrame{};
}

void PoolManager::OnWipe(Ref<Island> island) {
  for (const auto& copy : poolContainer->GetComponentsInChildren<SelfPoolingPrefab>()) {
    copy->ReturnToPool();
  }
}

void PoolManager::OnExitCampaign(Ref<CampaignManager> manager, Ref<Campaign> campaign) {
  for (const Ref<SelfPoolingPrefab>& prefab : DefaultPools) {
    if (prefab) prefab->Clear();
  }
}

}  // namespace skerwind
