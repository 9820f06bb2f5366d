#include "game/world/camera/cinematic_camera.h"

#include <gmock/gmock.h>

#include "engine/core/scene.h"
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

}  // namespace
}  // namespace skerwind
