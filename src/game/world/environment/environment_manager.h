#pragma once

#include <vector>

#include "game/foundation/access/singleton.h"
#include "game/gameflow/level_hooks.h"
#include "game/world/environment/calendar.h"

namespace skerwind {

class State;

/// The clock of a level: the time of day runs on while the island is played, and the components
/// below start and end with each level. Its object is active only from a level's set-up to its
/// wipe.
class EnvironmentManager : public Singleton<EnvironmentManager>,
                           public LevelHooks::IAwake,
                           public LevelHooks::ISetupIsland,
                           public LevelHooks::IWipeIsland {
 public:
  REFLECT(EnvironmentManager, Component);

  struct IStartLevel {
    virtual ~IStartLevel() = default;
    virtual void StartLevel(Ref<EnvironmentManager> envManager) = 0;
  };
  struct IEndLevel {
    virtual ~IEndLevel() = default;
    virtual void EndLevel(Ref<EnvironmentManager> envManager) = 0;
  };

  static constexpr float kYearWithoutCampaign = 0.3f;

  /// The time of year follows the campaign's progress.
  Year GetYear() const;
  /// Not in the tutorial, nor outside the selectable state, unless the game is won.
  bool ShouldAdvanceTime() const;

  /// The level's state tree; the scene names the three states.
  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;
  void Update() override;

  /// Runs what a level's set-up and wipe run, for the campaign being played.
  void BeginLevel();
  void EndLevel();

  float daysPerSecond = 0.001f;
  Day day;
  /// The time of year while no campaign is played, as in the lab's pictures.
  Year yearWithoutCampaign{kYearWithoutCampaign};
  bool overridePause = false;
  Ref<State> selectableState;
  Ref<State> tutorialState;
  Ref<State> gameWonState;

 private:
  void CollectHooks();

  std::vector<Ref<IStartLevel>> starters;
  std::vector<Ref<IEndLevel>> enders;
  bool collected = false;
};

}  // namespace skerwind
