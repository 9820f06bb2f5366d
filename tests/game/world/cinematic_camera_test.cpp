#include "game/world/camera/cinematic_camera.h"

#include <gmock/gmock.h>

#include "engine/core/scene.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/displays.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/shader_globals.h"
#include "engine/gfx/shading/keyword_set.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

class CinematicCameraTest : public test::EngineTest {};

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
    DestroyNow(rig);
  }
  Displays::ReportCount(1);
}

TEST_F(CinematicCameraTest, OnlyADisplayThePlatformReportsOpens) {
  Displays::ReportCount(2);
  Displays::Activate(2);
  EXPECT_THAT(TakeWarnings(), testing::ElementsAre(testing::HasSubstr("no display 2")));
  EXPECT_FALSE(Displays::IsActive(2));
  Displays::Activate(1);
  EXPECT_TRUE(Displays::IsActive(1));
  EXPECT_EQ(Displays::Size(1), Screen::Size());
  Displays::ReportSize(1, {1920, 1080});
  EXPECT_EQ(Displays::Size(1), Vec2Int(1920, 1080));
  Displays::ReportCount(1);
}

}  // namespace
}  // namespace skerwind
