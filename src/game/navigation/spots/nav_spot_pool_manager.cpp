/*
 * Keeps a pool of markers for each template and fills it ahead of use. OnAwake makes the default
 * pools, OnSetupRoutine then grows them to the island's spot count, and OnWipe takes the lent
 * markers back while the pools themselves stay for the next island. GetPool serves lookups in
 * between and adds a pool for a template it doesn't know.
 */
#include "game/navigation/spots/nav_spot_pool_manager.h"

#include "engine/core/clone.h"
#include "engine/core/log.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/spots/nav_spotter.h"

namespace skerwind {

DECLARE(NavSpotPoolManager) { FIELDS(defaultMarkerTemplates); }

NavSpotPoolManager::Pool& NavSpotPoolManager::CreatePool(Ref<TargetNavSpot> markerTemplate) {
  const Ref<SceneObject> holder = SceneObject::Create(markerTemplate->Name(), transform);
  const Ref<TargetNavSpot> reference = Instantiate(markerTemplate, holder->transform);
  reference->sceneObject->SetName("template");
  // Each pool is held by pointer, so a reference handed out earlier stays valid when the vector
  // grows.
  pools.emplace_back(markerTemplate, std::make_unique<Pool>(reference));
  return *pools.back().second;
}

NavSpotPoolManager::Pool& NavSpotPoolManager::GetPool(Ref<TargetNavSpot> markerTemplate) {
  for (auto& [key, pool] : pools) {
    if (key == markerTemplate) return *pool;
  }
  Log::Warning(
      "NavSpotPoolManager - creating NavSpotPool on-the-fly for {0}, please add to the default "
      "pools list",
      markerTemplate->Name());
  return CreatePool(markerTemplate);
}

void NavSpotPoolManager::OnAwake(Ref<IslandGameplayManager>) {
  pools.reserve(defaultMarkerTemplates.size());
  for (const Ref<TargetNavSpot>& markerTemplate : defaultMarkerTemplates) {
    if (markerTemplate) CreatePool(markerTemplate);
  }
}

Routine<> NavSpotPoolManager::OnSetupRoutine(Ref<Island> island) {
  const int spots =
      island && island->navSpotter ? static_cast<int>(island->navSpotter->navSpots.size()) : 0;
  // Goes by index because GetPool may append a pool during a yield; the loop then reaches that one
  // too.
  for (size_t i = 0; i < pools.size(); ++i) {
    // Only the shortfall is added: a pool of 20 takes five steps for 25 spots.
    while (pools[i].second->Capacity() < spots) {
      pools[i].second->AddInstance();
      co_yield NextFrame{};
    }
  }
}

void NavSpotPoolManager::OnWipe(Ref<Island>) {
  for (auto& [key, pool] : pools) pool->ReturnAll();
}

}  // namespace skerwind
