#include "engine/gfx/screen.h"
#include "engine/gfx/shader_globals.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "support/drawing_test.h"

namespace skerwind {
namespace {

using AntiAliasing = ::test::DrawingTest;

TEST_F(AntiAliasing, SmoothsEdgesInPlaceWhileTheSettingAsksForIt) {
  Profile::GameInit();
  Screen::ReportSize({100, 50}, false);
  Spawn(R"(
      position: [0, 0, -10]
      components:
        Camera: {orthographic: true, orthographicSize: 1}
        LevelCamera: {cameraRef: .}
      children:
        - {extends: AntiAliaser, components: {CameraAntiAliaser: {gameCamera: ..}}})");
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

}  // namespace
}  // namespace skerwind
