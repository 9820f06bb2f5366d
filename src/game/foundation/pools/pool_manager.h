#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/gameflow/level_hooks.h"
#include "game/prelude.h"

namespace skerwind {

class SelfPoolingPrefab;

/// The home of the self-pooling templates' copies. It readies the pools for each level, collects
/// what is in use at a wipe, and destroys the pools when the campaign is left.
class PoolManager : public Component,
                    public LevelHooks::IAwake,
                    public LevelHooks::ISetupIslandCoroutine,
                    public LevelHooks::IWipeIsland,
                    public LevelHooks::IExitCampaign {
 public:
  REFLECT(PoolManager, Component);

  /// Empty until the level's manager has woken one.
  static Ref<PoolManager> Instance() { return instance; }
  Ref<Transform> PoolContainer() const { return poolContainer; }

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  Routine<> OnSetupRoutine(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;
  void OnExitCampaign(Ref<CampaignManager> manager, Ref<Campaign> campaign) override;

  /// Switches the manager on, wakes it and fills every default pool in one go: what a level's
  /// set-up does over several frames, for a world that has no level manager.
  void WakeAtOnce();

  std::vector<Ref<SelfPoolingPrefab>> DefaultPools;

 private:
  static inline Ref<PoolManager> instance;

  Ref<Transform> poolContainer;
};

}  // namespace skerwind
