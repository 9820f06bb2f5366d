#include <gmock/gmock.h>

#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/states/state.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

/// The level's own state tree from the game's content, below a level manager, with no island.
class LevelStatesTest : public test::EngineTest {
 protected:
  LevelStatesTest() {
    manager = Make<IslandGameplayManager>();
    const Ref<SceneObject> tree =
        Instantiate(Assets::Template<SceneObject>("LevelStates"), manager->transform);
    // As the game's start-up does for everything in the scene.
    for (const Ref<State>& state : tree->GetComponentsInChildren<State>(Inactive::Include))
      state->OnGameAwake();
    manager->OnGameAwake();
    states = manager->states;
  }

  static bool On(const Ref<State>& state) { return state && state->IsActive(); }

  Ref<IslandGameplayManager> manager;
  Ref<IslandStateTree> states;
};

// The prepare phase holds the first wave back for 3.5 to 4.5 seconds of game time; the phases
// displace each other, and the squads can be picked from the prepare phase to the end only.
TEST_F(LevelStatesTest, ThePreparePhaseCallsTheFirstWaveAfterAFewSecondsAndTheEndStopsSelection) {
  ASSERT_TRUE(states);
  states->Spawning->SetActive(true);
  EXPECT_TRUE(On(states->root));
  EXPECT_FALSE(On(states->Selectable));
  states->Prepare->SetActive(true);
  EXPECT_FALSE(On(states->Spawning));
  EXPECT_TRUE(On(states->Selectable));
  const float start = Time::Now();
  while (!On(states->running) && Time::Now() < start + 10) RunFrames();
  EXPECT_GE(Time::Now() - start, 3.5f - kFrame);
  EXPECT_LE(Time::Now() - start, 4.5f + kFrame);
  EXPECT_TRUE(On(states->running));
  EXPECT_FALSE(On(states->Prepare));
  EXPECT_TRUE(On(states->Selectable));

  states->EndOfLevel->SetActive(true);
  EXPECT_FALSE(On(states->running));
  EXPECT_FALSE(On(states->Selectable));
}

}  // namespace
}  // namespace skerwind
