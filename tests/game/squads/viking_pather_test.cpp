/*
 * Runs a raiding squad's pathing coordinator on an island with 0 houses and on one with 2. With
 * none it is done within a frame and gives up control; with 2 it still wants control.
 */
#include <gmock/gmock.h>

#include "game/gameflow/island/island.h"
#include "game/gameflow/village/village.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/squads/raiders/viking_pather_squad.h"
#include "support/engine_test.h"

namespace skerwind::test {
namespace {

class VikingPatherTest : public ::test::EngineTest {};

TEST_F(VikingPatherTest, ASquadOnAnIslandWithoutHousesIsDoneAtOnce) {
  for (const int standing : {0, 2}) {
    SCOPED_TRACE(standing);
    const Ref<Island> island = Make<Island>();
    island->village = Make<Village>(island->transform);
    island->village->houseCount = standing;
    const Ref<Faction> side = Make<Faction>(island->transform);
    side->SetIsland(island);
    const Ref<Squad> squad = Make<Squad>();
    squad->faction = side;
    const Ref<VikingPatherSquad> pather = squad->GetSquadCoordinator<VikingPatherSquad>();
    RunFrames(1);
    EXPECT_EQ(pather->done, standing == 0);
    EXPECT_EQ(pather->WantsControl(), standing != 0);
    // Waiting is expected in both rounds, so the done flag, not the state, tells them apart.
    EXPECT_EQ(pather->state(), VikingPatherSquad::State::Waiting);
    // Destroying both here keeps this round's squad and island out of the next.
    Destroy(squad->sceneObject);
    Destroy(island->sceneObject);
    RunFrames(1);
  }
}

}  // namespace
}  // namespace skerwind::test
