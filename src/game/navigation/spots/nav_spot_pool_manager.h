#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "game/foundation/pools/local_pool.h"
#include "game/gameflow/level_hooks.h"
#include "game/input/level/target_mesh.h"

namespace skerwind {

/// One pool of move-target markers for each marker template of the level, grown as an island is
/// set up until every spot can show a marker at once.
class NavSpotPoolManager : public Component,
                           public LevelHooks::IAwake,
                           public LevelHooks::ISetupIslandCoroutine,
                           public LevelHooks::IWipeIsland {
 public:
  REFLECT(NavSpotPoolManager, Component);

  using Pool = LocalPool<TargetNavSpot>;

  /// The pool of `markerTemplate`, made on the spot when there is none.
  Pool& GetPool(Ref<TargetNavSpot> markerTemplate);
  Pool& CreatePool(Ref<TargetNavSpot> markerTemplate);

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  /// One marker a step, until each pool holds one for every spot.
  Routine<> OnSetupRoutine(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;

  std::vector<Ref<TargetNavSpot>> defaultMarkerTemplates;
  /// In the order they were made.
  std::vector<std::pair<Ref<TargetNavSpot>, std::unique_ptr<Pool>>> pools;
};

}  // namespace skerwind
