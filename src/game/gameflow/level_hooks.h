#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/prelude.h"

namespace skerwind {

class Campaign;
class CampaignManager;
class Island;
class IslandGameplayManager;

/// What the `IslandGameplayManager` calls on the components below it, inactive ones too, in
/// hierarchy order. They are apart from it so that implementing one needs only this header.
struct LevelHooks {
  /// Once, when the manager is set up.
  struct IAwake {
    virtual ~IAwake() = default;
    virtual void OnAwake(Ref<IslandGameplayManager> manager) = 0;
  };

  /// Whenever a level is played, in time slices behind the loading screen.
  struct ISetupIslandCoroutine {
    virtual ~ISetupIslandCoroutine() = default;
    virtual Routine<> OnSetupRoutine(Ref<Island> island) = 0;
  };

  /// Whenever a level is played, after all of the routines.
  struct ISetupIsland {
    virtual ~ISetupIsland() = default;
    virtual void OnSetup(Ref<Island> island) = 0;
  };

  /// Before a replay and before leaving.
  struct IWipeIsland {
    virtual ~IWipeIsland() = default;
    virtual void OnWipe(Ref<Island> island) = 0;
  };

  struct ILeaveIsland {
    virtual ~ILeaveIsland() = default;
    virtual void OnLeave(Ref<Island> island) = 0;
  };

  struct IExitCampaign {
    virtual ~IExitCampaign() = default;
    virtual void OnExitCampaign(Ref<CampaignManager> manager, Ref<Campaign> campaign) = 0;
  };
};

}  // namespace skerwind
