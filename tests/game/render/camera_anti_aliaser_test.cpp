#include "game/render/cameras/camera_anti_aliaser.h"
#include "engine/content/assets.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/shader_globals.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/world/camera/level_camera.h"
#include "support/drawing_test.h"

namespace skerwind {
namespace {

class AntiAliasing : public ::test::DrawingTest {
 protected:
  /// A level's camera that sees x and y from -1 to 1, with the smoothing below it.
  Ref<SceneObject> SpawnRig() {
    return Spawn(R"(
      position: [0, 0, -10]
      components:
        Camera: {orthographic: true, orthographicSize: 1}
        LevelCamera: {cameraRef: .}
      children:
        - {extends: AntiAliaser, components: {CameraAntiAliaser: {gameCamera: ..}}})");
  }
};

TEST_F(AntiAliasing, SmoothsEdgesInPlaceWhileTheSettingAsksForIt) {
  Profile::GameInit();
  Screen::ReportSize({100, 50}, false);
  SpawnRig();
  // Its left edge runs through the pixels of column 50, a little right of their middle.
  AddSquare(kRed, {0.525f, 0, 0});
  AddSquare(kBlue, {-1, 0, 0})->sceneObject->layer = Layers::Index("Blood");
  const auto redsAroundTheEdge = [] {
    RunFrames();
    const Image screen = Graphics::CaptureScreen();
    EXPECT_EQ(screen.At(25, 25), Color32(kBlack)) << "blood is hidden";
    return std::vector<int>{screen.At(49, 25).r, screen.At(50, 25).r, screen.At(51, 25).r};
  };

  EXPECT_THAT(redsAroundTheEdge(), testing::ElementsAre(0, testing::AnyOf(127, 128), 255));
  EXPECT_EQ(ShaderGlobals().GetFloat("_AAFactor"), 0);

  Profile::userSettings->antiAliasingLevel = UserSettings::AntiAliasOption::None;
  Profile::userSettings->ProcessUpdate(false);
  EXPECT_THAT(redsAroundTheEdge(), testing::ElementsAre(0, 0, 255));
}

// The smoothed view is halved as the interface shows it, with no picture of the screen's size in
// between: each pixel is still the mean of its four texels, as a halving blit makes it.
TEST_F(AntiAliasing, TheScreenShowsTheLargePictureHalvedPixelForPixel) {
  Profile::GameInit();
  Screen::ReportSize({40, 30}, false);
  const Ref<SceneObject> rig = SpawnRig();
  // Edges that run through the middle of large pixels on both axes, in three colours.
  AddSquare(kRed, {0.31f, 0.17f, 0});
  AddSquare(Color(0.2f, 0.9f, 0.4f), {-0.43f, -0.29f, 1});
  AddSquare(kBlue, {0.07f, -0.61f, 2});
  RunFrames();
  const Image screen = Graphics::CaptureScreen();
  const Ref<RenderTexture> large =
      rig->GetComponentInChildren<CameraAntiAliaser>()->GetComponent<Camera>()->targetTexture;
  ASSERT_TRUE(large);
  ASSERT_EQ(large->Size(), Vec2Int(80, 60));
  const Ref<RenderTexture> halved = RenderTexture::Create(40, 30);
  Graphics::Blit(large, halved, Material::Create(Assets::Get<Shader>("halve_opaque")));
  const Image expected = halved->Read();
  int blended = 0;
  for (const Color32& pixel : expected.pixels) blended += pixel.r > 0 && pixel.r < 255;
  EXPECT_GT(blended, 10) << "the red square's edges fall within pixels";
  EXPECT_EQ(screen, expected);
}

// The level's own rig carries the smoothing, so that the game reaches it on every device.
TEST_F(AntiAliasing, TheLevelCameraSmoothsByDefault) {
  Profile::GameInit();
  Screen::ReportSize({128, 72}, false);
  const Ref<SceneObject> rig = Spawn("{name: Rig, extends: LevelCamera}");
  const Ref<Camera> gameCamera = rig->GetComponent<LevelCamera>()->CameraRef();
  const Ref<CameraAntiAliaser> smoother = rig->GetComponentInChildren<CameraAntiAliaser>();
  ASSERT_TRUE(smoother);
  RunFrames();
  EXPECT_TRUE(smoother->sceneObject->IsActiveInHierarchy());
  EXPECT_EQ(smoother->gameCamera, gameCamera);
  EXPECT_EQ(gameCamera->cullingMask, LayerMask{}) << "the game camera leaves the drawing to it";

  Profile::userSettings->antiAliasingLevel = UserSettings::AntiAliasOption::None;
  Profile::userSettings->ProcessUpdate(false);
  RunFrames();
  EXPECT_FALSE(smoother->sceneObject->IsActiveInHierarchy());
  EXPECT_TRUE(gameCamera->cullingMask.Has(0)) << "it draws the level itself again";
}

}  // namespace
}  // namespace skerwind
