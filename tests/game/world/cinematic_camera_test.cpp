/*
 * Tests the filming camera against the rest of the game: which pad it takes, how its picture is
 * sized, when its shader keyword is on and which display it fills. Pads are plugged in and pressed
 * by posting input events and then running frames, so a result is read after the frame that
 * handles its event. Players, displays and cameras are reached through static calls, so cases that
 * loop must clear what they set up before the next one starts.
 */
#include "game/world/camera/cinematic_camera.h"

#include <gmock/gmock.h>

#include "engine/core/scene.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/displays.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/shader_globals.h"
#include "engine/gfx/shading/keyword_set.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/input/input_player.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/input/input_map_action_reference.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using testing::ElementsAreArray;

class CinematicCameraTest : public test::EngineTest {
 protected:
  static void Plug(int pad) {
    PostInput(PadConnectedEvent{pad});
    RunFrames();
  }

  // Value 1 is down and 0 is up. Each gets its own frames, so code that looks at the button once a
  // frame sees it held before it is let go.
  static void Press(int pad, PadElement element) {
    PostInput(PadEvent{pad, element, 1});
    RunFrames();
    PostInput(PadEvent{pad, element, 0});
    RunFrames();
  }

  /// The camera's rig, whose controller takes its pad in its first frame.
  Ref<SceneObject> StartController() {
    const Ref<SceneObject> rig = Spawn("extends: CinematicCamera");
    // The tests read the filming pads from player 1, so a rig set to another id would make them
    // look at the wrong player.
    EXPECT_EQ(rig->GetComponent<CinematicCameraController>()->inputPlayerId, 1);
    RunFrames();
    return rig;
  }
};

// Player 0 is the game, 1 the camera and 2 some other holder. A sole pad goes to the camera even
// if the game has it. With 3, 5 and 6 plugged in, 3 has joined the game and 5 is with player 2, so
// the camera gets 6; if all are held it gets none.
TEST_F(CinematicCameraTest, TheFilmingPadIsTheOnlyOneOrTheFirstThatNoOneHolds) {
  const struct {
    const char* name;
    std::vector<int> plugged;    ///< In this order; the first joins the game's player by itself.
    std::vector<int> heldByTwo;  ///< Taken by another player before the camera starts.
    std::vector<int> filming, game;
  } cases[] = {
      {"no pad", {}, {}, {}, {}},
      {"one pad, taken from the game", {4}, {}, {4}, {}},
      {"two pads: the game keeps its own", {3, 5}, {}, {5}, {3}},
      {"three pads, the second held elsewhere", {3, 5, 6}, {5}, {6}, {3}},
      {"every pad held", {3, 5}, {5}, {}, {3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const int pad : c.plugged) Plug(pad);
    // Must come before the rig starts: the controller chooses in its first frame and would
    // otherwise find this pad free.
    for (const int pad : c.heldByTwo) InputPlayer::Get(2).TakePad(pad);
    const Ref<SceneObject> rig = StartController();
    EXPECT_THAT(InputPlayer::Get(1).Pads(), ElementsAreArray(c.filming));
    EXPECT_THAT(InputPlayer::Get(0).Pads(), ElementsAreArray(c.game));
    EXPECT_THAT(InputPlayer::Get(2).Pads(), ElementsAreArray(c.heldByTwo));
    // Pads belong to the input system and not to the rig, so they would still be plugged in for
    // the next case.
    for (const int pad : c.plugged) PostInput(PadDisconnectedEvent{pad});
    RunFrames(2);
    EXPECT_TRUE(Input::Pads().empty());
    Destroy(rig);
  }
}

TEST_F(CinematicCameraTest, TheFilmingPadsStartDoesNotPauseTheGame) {
  const Ref<IslandGameplayManager> manager = Make<IslandGameplayManager>();
  const Ref<LevelPauser> pauser = manager->sceneObject->AddComponent<LevelPauser>();
  pauser->pauseButton = InputMapActionReference("Pause");
  pauser->OnAwake(manager);
  Plug(0);
  // Its controller does not know the level's pauser: any pause would be the game's own.
  StartController();
  // Stops the test if the handover failed, since the checks below are about a pad that the game
  // has given up.
  ASSERT_THAT(InputPlayer::Get(1).Pads(), ElementsAreArray({0}));
  Press(0, PadElement::Start);
  EXPECT_FALSE(pauser->IsPaused()) << "the game no longer hears the pad it gave up";
  InputPlayer::Get(0).AssignPad(0);
  EXPECT_TRUE(InputPlayer::Get(0).Pads().empty()) << "nor takes it back when it is used";

  Plug(1);
  Press(1, PadElement::Start);
  EXPECT_TRUE(pauser->IsPaused()) << "a pad plugged in later is the game's";
}

// Each side is rounded up by itself to a power of two, and the used part is pixels over texture:
// 1000 / 1024 = 0.9765625 and 600 / 1024 = 0.5859375. A side that is a power of two already stays
// as it is, so 512 x 256 fills its texture.
TEST_F(CinematicCameraTest, ThePictureInThePictureTakesATextureOfPowersOfTwoAndShowsTheUsedPart) {
  const struct {
    Vec2Int pixels, texture;
    Rect used;
  } cases[] = {
      {{1000, 600}, {1024, 1024}, {0, 0, 0.9765625f, 0.5859375f}},
      {{1280, 720}, {2048, 1024}, {0, 0, 0.625f, 0.703125f}},
      {{512, 256}, {512, 256}, {0, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixels.x << " x " << c.pixels.y);
    EXPECT_EQ(CinematicCameraEditorRender::TextureSize(c.pixels), c.texture);
    const Rect used = CinematicCameraEditorRender::UsedRect(c.pixels);
    EXPECT_FLOAT_EQ(used.width, c.used.width);
    EXPECT_FLOAT_EQ(used.height, c.used.height);
  }
}

TEST_F(CinematicCameraTest, ShadersSeeTheFilmingKeywordOnlyWhileItsCameraRenders) {
  const Ref<CinematicCameraRenderTweaks> tweaks = Make<CinematicCameraRenderTweaks>();
  tweaks->OnPreRender();
  EXPECT_TRUE(GlobalKeywords().Has(CinematicCameraRenderTweaks::kKeyword));
  // Keywords are global: one left on here would also reach whatever camera renders next.
  tweaks->OnPostRender();
  EXPECT_FALSE(GlobalKeywords().Has(CinematicCameraRenderTweaks::kKeyword));
}

TEST_F(CinematicCameraTest, ActivationFindsTheCameraAndShowsItInItsFrame) {
  // Without a camera in the scenes, it changes nothing.
  CinematicCamera::Activate();
  EXPECT_FALSE(CinematicCamera::isActive());
  const Ref<SceneObject> rig = Spawn("extends: CinematicCamera");
  rig->SetActive(false);
  const Ref<Scene> level = Scene::Create("Filming");
  level->Adopt(rig);
  CinematicCamera::Activate();
  EXPECT_TRUE(CinematicCamera::isActive());
  EXPECT_TRUE(rig->IsActiveSelf());
  EXPECT_TRUE(rig->transform->Find("Picture")->sceneObject->IsActiveSelf());
}

TEST_F(CinematicCameraTest, WithTwoDisplaysTheFilmingViewFillsTheSecondAndTheFrameStaysOff) {
  const struct {
    int displays;
    bool onSecondDisplay;
  } cases[] = {{1, false}, {2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.displays << " display(s)");
    // Has to come before the camera is activated, as the choice of display is checked straight
    // after that call, with no frame in between.
    Displays::ReportCount(c.displays);
    const Ref<SceneObject> rig = Spawn("extends: CinematicCamera");
    rig->SetActive(false);
    const Ref<Scene> level = Scene::Create(fmt::format("Filming {}", c.displays));
    level->Adopt(rig);
    level->Activate();
    CinematicCamera::Activate();
    const Ref<Camera> filming = CinematicCamera::FindCamera()->cameraReference;
    EXPECT_EQ(rig->transform->Find("Picture")->sceneObject->IsActiveSelf(), !c.onSecondDisplay);
    EXPECT_EQ(Displays::IsActive(CinematicCamera::kFilmingDisplay), c.onSecondDisplay);
    EXPECT_EQ(filming->targetDisplay, c.onSecondDisplay ? CinematicCamera::kFilmingDisplay : 0);
    // On its display it draws each frame with the others; in the frame it is drawn by hand.
    EXPECT_EQ(std::ranges::count(Camera::All(), filming), c.onSecondDisplay ? 1 : 0);
    // No frame runs between the cases, so the rig must go at once or FindCamera could return it in
    // the next one.
    DestroyNow(rig);
  }
  Displays::ReportCount(1);
}

TEST_F(CinematicCameraTest, OnlyADisplayThePlatformReportsOpens) {
  Displays::ReportCount(2);
  // Displays count from 0, so with two reported the last is 1 and 2 is out of range.
  Displays::Activate(2);
  EXPECT_THAT(TakeWarnings(), testing::ElementsAre(testing::HasSubstr("no display 2")));
  EXPECT_FALSE(Displays::IsActive(2));
  Displays::Activate(1);
  EXPECT_TRUE(Displays::IsActive(1));
  // An opened display has the main screen's size until the platform reports one of its own.
  EXPECT_EQ(Displays::Size(1), Screen::Size());
  Displays::ReportSize(1, {1920, 1080});
  EXPECT_EQ(Displays::Size(1), Vec2Int(1920, 1080));
  Displays::ReportCount(1);
}

}  // namespace
}  // namespace skerwind
