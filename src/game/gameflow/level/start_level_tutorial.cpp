/*
 * Shows the title state for titleSeconds each time the component is enabled, then switches it off
 * and asks the manager for the first wave.
 */
#include "game/gameflow/level/start_level_tutorial.h"

#include "engine/core/time.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/gameflow/states/state.h"

namespace skerwind {

DECLARE(StartLevelTutorial) { FIELDS(titleState, titleSeconds); }

void StartLevelTutorial::OnAwake(Ref<IslandGameplayManager> levelManager) {
  manager = levelManager;
}

void StartLevelTutorial::OnEnable() { StartRoutine(TutorialRoutine()); }

Routine<> StartLevelTutorial::TutorialRoutine() {
  if (titleState) titleState->SetActive(true);
  // Counts real time, but none while the level is paused.
  float waited = 0;
  while (waited < titleSeconds) {
    // Yielding first means that each delta added belongs to a frame spent waiting. With
    // titleSeconds at 3, a pause after 2 seconds leaves 1 second to go.
    co_yield NextFrame{};
    const bool paused = manager && manager->levelPauser && manager->levelPauser->IsPaused();
    if (!paused) waited += Time::UnscaledDelta();
  }
  if (titleState) titleState->SetActive(false);
  if (manager) manager->CallFirstWave();
}

}  // namespace skerwind
