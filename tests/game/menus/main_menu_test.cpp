#include "game/menus/main_menu.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/gameflow/states/stack.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

struct MainMenuBlocking : test::EngineTest {
  ~MainMenuBlocking() override {
    IslandGenerator::buildBlockers.clear();
    IslandGenerator::threadBlockers.clear();
  }
};

TEST_F(MainMenuBlocking, HoldsIslandGenerationWhileShownButNotUnderALoadingScreen) {
  const auto stack = Spawn(R"(
components: {Stack: {stateMeta: Meta, stateCampaign: Campaign, stateLoading: Loading}}
children:
  - name: Normal
    components: {State: }
    children:
      - {name: Meta, active: false, components: {State: {exclusive: true}}}
      - {name: Campaign, active: false, components: {State: {exclusive: true}}}
  - {name: Loading, active: false, components: {State: }}
)");
  for (const auto& part : stack->GetComponentsInChildren<IGameSetup>(Inactive::Include)) {
    part->OnGameAwake();
  }
  stack->GetComponent<Stack>()->SetEnabled(false);
  const Ref<Stack> states = stack->GetComponent<Stack>();
  const Ref<MainMenu> menu = Spawn("components: {MainMenu: }")->GetComponent<MainMenu>();
  RunFrames();
  const auto blocked = [&] {
    const auto count = [&](const std::vector<const Object*>& list) {
      return std::ranges::count(list, static_cast<const Object*>(&*menu));
    };
    return std::pair{count(IslandGenerator::buildBlockers), count(IslandGenerator::threadBlockers)};
  };
  EXPECT_EQ(blocked(), std::pair(0L, 0L)) << "not shown before the menus come";
  states->stateMeta->SetActive(true);
  EXPECT_EQ(blocked(), std::pair(1L, 1L));
  states->stateLoading->SetActive(true);
  EXPECT_EQ(blocked(), std::pair(0L, 0L)) << "a campaign load waits for its first islands";
  states->stateLoading->SetActive(false);
  EXPECT_EQ(blocked(), std::pair(1L, 1L));
  states->stateCampaign->SetActive(true);
  EXPECT_EQ(blocked(), std::pair(0L, 0L)) << "the map generates";
  states->stateMeta->SetActive(true);
  Destroy(menu->sceneObject);
  RunFrames();
  EXPECT_TRUE(IslandGenerator::buildBlockers.empty() && IslandGenerator::threadBlockers.empty());
}

}  // namespace
}  // namespace skerwind
