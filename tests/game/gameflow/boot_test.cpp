/*
 * Runs the boot in a whole game session with drawing off, then tries the set-up hooks and the
 * command line log on their own. The session tests wait for a condition frame by frame before they
 * check anything, because scenes load and go over several frames. The hook tests need no session:
 * they spawn a small hierarchy from text and read what a recording component noted about its own
 * calls.
 */
#include "engine/canvas/canvas_group.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/foundation/time/time_manager.h"
#include "game/gameflow/boot/application_environment_init.h"
#include "game/gameflow/boot/game_setup.h"
#include "game/gameflow/boot/load_scene.h"
#include "game/gameflow/boot/scene_preloader.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/gameflow/states/stack.h"
#include "lab/game_session.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using testing::ElementsAre;

bool IsThere(std::string_view scene) { return static_cast<bool>(Scene::Find(scene)); }

bool IsActive(std::string_view scene) {
  const Ref<Scene> found = Scene::Find(scene);
  return found && found->IsLoaded();
}

// The names come back in the order of this list, not in the order of loading, so an exact
// comparison does not depend on which load ended first.
std::vector<std::string> ActiveScenes() {
  std::vector<std::string> names;
  for (const char* name :
       {"Boot", "DarovAzizudu", "HeroGeneration", "Credits", "Modules", "IslandGameplay",
        "Upgrades", "CampaignGameplay", "CampaignGeneration"}) {
    if (IsActive(name)) names.push_back(name);
  }
  return names;
}

TEST(Boot, TheBootSceneBringsInTheMainSceneAndGoesAndTheTitleComesUp) {
  lab::GameSession session({}, lab::GameSession::Drawing::Off);
  session.Boot();
  session.Until("the title", [] {
    const Ref<Stack> stack = Stack::Instance();
    return stack && stack->startState->sceneObject->IsActiveInHierarchy();
  });
  session.Until("the boot scene to go", [] { return !IsThere("Boot"); });

  EXPECT_THAT(ActiveScenes(), ElementsAre("DarovAzizudu", "HeroGeneration", "Credits"));
  EXPECT_TRUE(Stack::Instance()->stateNormal->IsActive());
  EXPECT_TRUE(Stack::Instance()->stateMeta->IsActive());
  // The boot asked for the heroes' scene first, so the preloader found it listed.
  const ScenePreloader::Slots& loads = ScenePreloader::Loads();
  EXPECT_FALSE(loads.heroGeneration);
  // An assertion, because the lines below read through these pointers.
  ASSERT_TRUE(loads.credits && loads.modules && loads.campaignGeneration);

  session.Wait(1);
  EXPECT_EQ(loads.modules->Progress(), SceneLoad::kHeldProgress);
  ScenePreloader::Start();
  EXPECT_EQ(ScenePreloader::Loads().modules, loads.modules);

  // The campaign's way: one step a frame, in a fixed order, ending on the sixth.
  Routine<std::shared_ptr<SceneLoad>> activate = ScenePreloader::Activate();
  std::vector<std::shared_ptr<SceneLoad>> released;
  // Each step releases one load and the frame after it lets the game move on. The five loads take
  // five steps, and the sixth returns false and ends the loop.
  while (activate.Step()) {
    released.push_back(activate.Current());
    session.Step();
  }
  EXPECT_THAT(released, ElementsAre(loads.modules, loads.islandGameplay, loads.upgrades,
                                    loads.campaignGameplay, loads.campaignGeneration));
  session.Wait(0.2f);
  // Three scenes were up with the title and five have been released: 3 + 5 = 8, which is the whole
  // list but for Boot.
  EXPECT_EQ(ActiveScenes().size(), 8u);
  EXPECT_EQ(session.Finish(), 0);
}

TEST(Boot, TheBootScreenFadesInAFifthOfASecondOfRealTimeEvenWhenTheGameStandsStill) {
  lab::GameSession session({}, lab::GameSession::Drawing::Off);
  const Ref<SceneObject> requester = SceneObject::Create();
  // Asked for before the boot, so that scaled time stands still from the first frame of the fade.
  TimeManager::RequestTimeScale(requester->transform, 0);
  session.Boot();
  const Ref<CanvasGroup> screen = FindFirst<LoadScene>()->GetComponent<CanvasGroup>();
  session.Until("the fade", [&] { return screen->alpha < 1; });
  // The wait ends after the first frame that lowered the alpha, so the fade began one frame's
  // delta earlier.
  const float start = Time::UnscaledNow() - Time::UnscaledDelta();
  // The boot scene goes in the very frame in which the fade ends.
  session.Until("the end of the fade", [&] { return !screen || screen->alpha <= 0; });
  EXPECT_NEAR(Time::UnscaledNow() - start, 0.2f, lab::GameSession::kFrameSeconds);
  EXPECT_EQ(Time::Scale(), 0);
  TimeManager::RemoveTimeScale(requester->transform);
}

class GameSetupTest : public test::EngineTest {};

struct SetUpOnce : Component, IGameSetup {
  REFLECT(SetUpOnce, Component);
  void OnGameAwake() override {
    // Thrown before the count goes up, so a failing hook leaves its calls at zero.
    if (fails) throw std::runtime_error("broken");
    ++calls;
    wasActive = sceneObject->IsActiveInHierarchy();
  }
  // True only if exactly one set-up call came before the component was enabled.
  void OnEnable() override { enabledAfterSetup = calls == 1; }

  bool fails = false;
  int calls = 0;
  // Starts true, so that false can only come from a hook that ran while its object was inactive.
  bool wasActive = true;
  bool enabledAfterSetup = false;
};
DECLARE(SetUpOnce) { FIELDS(fails); }

TEST_F(GameSetupTest, EveryHookBelowIsSetUpOnceInHierarchyOrderEvenWhenInactive) {
  const Ref<SceneObject> root = Spawn(R"(
components: {SetUpOnce: , GameSetup: }
children:
  - {name: Asleep, active: false, components: {SetUpOnce: }}
)");
  const Ref<SetUpOnce> asleep = root->transform->Find("Asleep")->GetComponent<SetUpOnce>();
  EXPECT_EQ(root->GetComponent<SetUpOnce>()->calls, 1);
  EXPECT_EQ(asleep->calls, 1);
  EXPECT_FALSE(asleep->wasActive);
  // Switching the object on must enable the component without setting it up a second time.
  asleep->sceneObject->SetActive(true);
  RunFrames();
  EXPECT_TRUE(asleep->enabledAfterSetup);
  EXPECT_EQ(asleep->calls, 1);
}

TEST_F(GameSetupTest, AFailingHookStopsTheRoundThere) {
  const Ref<SceneObject> root = Spawn(R"(
components: {GameSetup: }
children:
  - {name: Broken, components: {SetUpOnce: {fails: true}}}
  - {name: Later, components: {SetUpOnce: }}
)");
  EXPECT_EQ(TakeErrors().size(), 1u);
  // Later follows Broken among the children, so the error reaches the log once and the round never
  // gets to it.
  EXPECT_EQ(root->transform->Find("Later")->GetComponent<SetUpOnce>()->calls, 0);
}

TEST_F(GameSetupTest, TheCommandLineIsLoggedWordForWord) {
  // The program's name is part of the line, and an empty command line leaves no trailing space.
  const struct {
    std::vector<std::string> commandLine;
    std::string line;
  } cases[] = {{{"skerwind", "--device"}, "Command Line Arguments skerwind --device"},
               {{}, "Command Line Arguments"}};
  for (const auto& c : cases) {
    ApplicationEnvironmentInit::Init(c.commandLine);
    EXPECT_THAT(TakeInfos(), ElementsAre(c.line));
  }
}

}  // namespace
}  // namespace skerwind
