/*
 * Tests when the idle timeout starts attract mode and what ends it. The fixture spawns a small
 * game from text, wakes its setup hooks and runs a frame. Simulated seconds and posted input then
 * drive Timeout, whose expiry makes DemoAttractMode switch the state, show its camera and hold
 * island generation back. Ending it has to undo all of that, whether by input, by the end of the
 * film or by another state.
 */
#include "engine/core/scene_object.h"
#include "engine/gfx/camera.h"
#include "engine/host/file_system.h"
#include "engine/input/input_event.h"
#include "engine/video/theora_video.h"
#include "engine/video/video_player.h"
#include "game/gameflow/attract/demo_attract_mode.h"
#include "game/gameflow/attract/idle_timeout.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "support/engine_test.h"
#include "support/temporary_folder.h"

namespace skerwind {
namespace {

using engine::KeyCode;
using engine::KeyEvent;
using engine::PadConnectedEvent;
using engine::PadElement;
using engine::PadEvent;
using engine::TouchEvent;
using engine::TouchPhase;

// The menus, a loading phase beside them, and attract mode with its camera. The camera has no
// film to play.
constexpr const char* kGame = R"(
components:
  Stack: {stateNormal: Normal, startState: Normal/Meta/Home, stateLoading: Loading}
children:
  - name: Normal
    active: false
    components: {State: }
    children:
      - name: Meta
        active: false
        components: {State: {exclusive: true}}
        children:
          - {name: Home, active: false, components: {State: {exclusive: true}}}
          - {name: Attract, active: false, components: {State: {exclusive: true}}}
      - {name: Elsewhere, active: false, components: {State: {exclusive: true}}}
  - {name: Loading, active: false, components: {State: }}
  - name: Attract Mode
    components:
      Timeout: {allow: true}
      DemoAttractMode:
        cameraReference: Attract Mode/Film Camera
        attractState: Normal/Meta/Attract
        resetState: Normal/Meta/Home
    children:
      - name: Film Camera
        components: {Camera: {cullingMask: []}, VideoPlayer: }
)";

// Holds the spawned game and counts how often attract mode is triggered. The helpers read the live
// states, so they can be asked again after more frames.
struct AttractTest : test::EngineTest {
  AttractTest() {
    game = Spawn(kGame);
    // Hooks on inactive objects are included, as the states start switched off. They must run
    // before the first frame.
    for (const auto& hook : game->GetComponentsInChildren<IGameSetup>(Inactive::Include))
      hook->OnGameAwake();
    attract = game->GetComponentInChildren<DemoAttractMode>(Inactive::Include);
    // No film unless a test makes one, whatever the build has baked.
    attract->videoPath = (folder.Path() / "film.ogv").string();
    timeout = game->GetComponentInChildren<Timeout>(Inactive::Include);
    DemoAttractMode::onAttractModeTriggered.Add(game, [this] { ++triggered; });
    RunFrames();
  }
  // The handler captures this fixture and the event is static, so it must be removed before the
  // fixture is gone.
  ~AttractTest() override { DemoAttractMode::onAttractModeTriggered.RemoveAllOf(game); }

  // Works for states that are switched off too, since the path is followed through inactive
  // objects.
  Ref<State> StateNamed(std::string_view path) const {
    return game->transform->Find(path)->GetComponent<State>();
  }
  bool AttractOn() const { return StateNamed("Normal/Meta/Attract")->IsActive(); }
  bool CameraOn() const { return attract->cameraReference->sceneObject->IsActiveSelf(); }
  // True when attract mode stands in both lists, as it has to hold back the building as well as
  // the threads.
  bool GenerationHeld() const {
    const Object* held = attract.Get();
    return std::ranges::find(IslandGenerator::buildBlockers, held) !=
               IslandGenerator::buildBlockers.end() &&
           std::ranges::find(IslandGenerator::threadBlockers, held) !=
               IslandGenerator::threadBlockers.end();
  }

  /// Three pictures at ten a second.
  void MakeFilm() const {
    // The film lasts 0.3 seconds, short enough to end within the half second its test waits.
    engine::VideoWriter writer(32, 32, 10);
    for (int i = 0; i < 3; ++i) writer.Add(engine::Image(32, 32, {40, 90, 120, 255}));
    engine::FileSystem::Replace(attract->videoPath, writer.Finish());
  }

  test::TemporaryFolder folder;
  Ref<SceneObject> game;
  Ref<DemoAttractMode> attract;
  Ref<Timeout> timeout;
  int triggered = 0;
};

TEST_F(AttractTest, ATouchJustBeforeTheTimeoutStartsTheCountAgain) {
  RunFor(29.9f);
  EXPECT_FALSE(timeout->timerExpired);
  PostInput(TouchEvent{0, TouchPhase::Began, 100, 100});
  RunFrames();
  EXPECT_LT(timeout->timer, 0.1f);
  // Letting go is input too, so the 29.5 seconds that follow stay below the limit of 30.
  PostInput(TouchEvent{0, TouchPhase::Ended, 100, 100});
  RunFor(29.5f);
  EXPECT_FALSE(AttractOn());
  EXPECT_EQ(triggered, 0);
}

TEST_F(AttractTest, ThirtyIdleSecondsStartItAndAnyKeyEndsIt) {
  RunFor(30.1f);
  EXPECT_TRUE(timeout->timerExpired);
  EXPECT_EQ(triggered, 1);
  EXPECT_TRUE(AttractOn());
  EXPECT_FALSE(StateNamed("Normal/Meta/Home")->IsActive());
  EXPECT_TRUE(CameraOn());
  EXPECT_TRUE(GenerationHeld());
  EXPECT_FALSE(attract->VideoStarted()) << "no film here, so only a player ends it";
  // Five seconds also take the test past the first second, in which input is ignored.
  RunFor(5);
  EXPECT_EQ(triggered, 1) << "it does not expire again while on";

  PostInput(KeyEvent{KeyCode::Space, true});
  RunFrames(2);
  EXPECT_FALSE(AttractOn());
  EXPECT_TRUE(StateNamed("Normal/Meta/Home")->IsActive());
  EXPECT_FALSE(CameraOn());
  EXPECT_FALSE(GenerationHeld());
  PostInput(KeyEvent{KeyCode::Space, false});
  RunFrames();
}

TEST_F(AttractTest, TheFilmsEndEndsItAsATouchWould) {
  MakeFilm();
  RunFor(30.1f);
  ASSERT_TRUE(AttractOn());
  EXPECT_TRUE(attract->VideoStarted());
  EXPECT_TRUE(attract->Player()->IsPlaying());
  RunFor(0.5f);
  // The film ends less than a second after the expiry, so its end is not held back by the grace
  // period as a key is.
  EXPECT_FALSE(AttractOn());
  EXPECT_TRUE(StateNamed("Normal/Meta/Home")->IsActive());
  EXPECT_FALSE(CameraOn());
  EXPECT_FALSE(timeout->timerExpired);
  // The count has begun again, so attract mode can return after another idle spell.
  EXPECT_LT(timeout->timer, 0.5f);
}

TEST_F(AttractTest, AKeyHeldFromTheExpiryIsHeardOnlyAfterTheGraceSecond) {
  RunFor(30.05f);
  ASSERT_TRUE(AttractOn());
  PostInput(KeyEvent{KeyCode::Space, true});
  // The expiry comes at about 30 s and the key at 30.05 s. This runs to 30.75 s, inside the grace
  // second, and the next wait to 31.15 s, just past it. The key is not pressed again, so being
  // held down is enough.
  RunFor(0.7f);
  EXPECT_TRUE(AttractOn()) << "within the second after expiry";
  RunFor(0.4f);
  EXPECT_FALSE(AttractOn());
  PostInput(KeyEvent{KeyCode::Space, false});
  RunFrames();
}

TEST_F(AttractTest, AStickThatIsNotAtRestKeepsTheGameAwake) {
  PostInput(PadConnectedEvent{3});
  // Posted once and not renewed: the stick keeps its value, and that alone holds the timer near
  // zero for 40 seconds.
  PostInput(PadEvent{3, PadElement::LeftX, 0.4f});
  RunFor(40);
  EXPECT_FALSE(AttractOn());
  EXPECT_LT(timeout->timer, 0.1f);
}

TEST_F(AttractTest, WithoutAllowItNeverStarts) {
  timeout->allow = false;
  RunFor(40);
  EXPECT_FALSE(AttractOn());
  EXPECT_FALSE(timeout->timerExpired);
}

// Attract mode would begin a loading phase of its own over the one that runs, and one of the
// two would never complete.
TEST_F(AttractTest, ItWaitsForALoadingPhaseToEnd) {
  StateNamed("Loading")->SetActive(true);
  RunFor(45);
  EXPECT_FALSE(AttractOn());
  EXPECT_EQ(triggered, 0);
  StateNamed("Loading")->SetActive(false);
  RunFrames(2);
  // Two frames are enough, so the idle time from the loading phase counts and no new 30 seconds
  // are needed.
  EXPECT_TRUE(AttractOn());
}

// When another part of the game takes the screen, attract mode must let island generation go
// and put its camera away, or the next level waits for its island for ever.
TEST_F(AttractTest, SwitchedOffFromElsewhereItLetsGenerationGo) {
  RunFor(30.1f);
  ASSERT_TRUE(AttractOn());
  // Elsewhere is an exclusive state beside Meta, so activating it switches Meta off and Attract
  // with it, without any input reaching attract mode.
  StateNamed("Normal/Elsewhere")->SetActive(true);
  RunFrames(2);
  EXPECT_FALSE(AttractOn());
  EXPECT_FALSE(GenerationHeld());
  EXPECT_FALSE(CameraOn());
  EXPECT_FALSE(attract->IsEnabled());
}

TEST_F(AttractTest, BlockersSuspendTheTimeout) {
  const Ref<SceneObject> blocker = engine::SceneObject::Create("Blocker");
  Timeout::AddBlocker(blocker);
  RunFor(40);
  EXPECT_FALSE(AttractOn());
  Timeout::RemoveBlocker(blocker);
  // Long enough for a full count from zero, so the test does not depend on whether the blocker
  // stopped the timer or reset it.
  RunFor(30.1f);
  EXPECT_TRUE(AttractOn());
}

}  // namespace
}  // namespace skerwind
