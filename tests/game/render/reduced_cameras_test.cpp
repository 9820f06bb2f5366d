/*
 * Checks how a device is put into a class and how cameras on a weak device save work. The device
 * description is global state, so the fixture sets an old Android level and clears it again after
 * the test. The camera tests add a reducing component, run frames to let it act, and then read the
 * target texture or screen colours.
 */
#include "engine/gfx/screen.h"
#include "game/render/cameras/smaller_background_camera.h"
#include "game/render/cameras/smaller_render_camera.h"
#include "game/render/device_caps.h"
#include "support/drawing_test.h"

namespace skerwind {
namespace {

// On Android the 23 after the last dash decides in "API-22 x-23", and 1499 MHz misses a limit that
// 1500 meets. The Linux rows pass with a weak graphics name and a slow clock, but OpenGL ES 2
// still lowers the class.
TEST(DeviceCapsTest, ClassifiesByAndroidLevelGraphicsAndClock) {
  using enum DeviceCaps::DeviceClass;
  const struct {
    const char *system, *graphics;
    int mhz, es;
    DeviceCaps::DeviceClass expected;
  } cases[] = {{"Android API-22", "", 2000, 3, VeryLowEnd},
               {"Android API-22 x-23", "", 2000, 3, LowEnd},
               {"Android API-30", "Adreno 505", 2000, 3, LowEnd},
               {"Android API-30", "Adreno 630", 1500, 3, Ordinary},
               {"Android API-30", "", 1499, 3, LowEnd},
               {"Linux 5-22", "Adreno 505", 1000, 3, Ordinary},
               {"Linux", "", 3000, 2, LowEnd}};
  for (const auto& c : cases) {
    const Device device{
        .operatingSystem = c.system, .processorMhz = c.mhz, .openGlEsVersion = c.es};
    EXPECT_EQ(DeviceCaps::Classify(device, c.graphics), c.expected) << c.system << c.mhz;
  }
}

struct ReducedCameras : ::test::DrawingTest {
  ReducedCameras() { Device::Current().operatingSystem = "Android API-23"; }
  ~ReducedCameras() override { Device::Current() = {}; }

  Ref<Camera> camera = AddCamera();
};

TEST_F(ReducedCameras, TheMainViewShrinksOnlyOnASharpScreenAndComesBack) {
  AddSquare(kRed, {0.5f, 0.5f, 0});
  auto smaller = camera->AddComponent<SmallerRenderCamera>();
  RunFrames(1);
  EXPECT_FALSE(smaller);

  Screen::ReportSize({800, 800}, false);
  smaller = camera->AddComponent<SmallerRenderCamera>();
  RunFrames(1);
  // 624 is 0.78 of the reported 800. The sample near the corner shows that the smaller picture
  // still fills the screen.
  EXPECT_EQ(camera->targetTexture->Size(), Vec2Int(624, 624));
  EXPECT_EQ(ScreenAt(0.9f, 0.9f), "FF0000");

  Destroy(smaller);
  RunFrames(1);
  EXPECT_FALSE(camera->targetTexture);
  EXPECT_EQ(ScreenAt(0.9f, 0.9f), "FF0000");
}

TEST_F(ReducedCameras, AFrozenBackgroundIsRedrawnOnlyWhenTheViewChanges) {
  const auto backdrop = AddSquare(kBlue);
  backdrop->sceneObject->layer = Layers::Index("Background");
  AddSquare(kRed, {0.6f, 0, 0});
  const auto background = SceneObject::Create("Background", camera->transform);
  background->AddComponent<Camera>();
  background->AddComponent<SmallerBackgroundCamera>()->numFramesToRender = 2;
  RunFrames(1);
  EXPECT_EQ(ScreenAt(-0.2f) + ScreenAt(0.3f), "0000FFFF0000");

  // With the frame above this makes three, past the two in numFramesToRender, so the green stays
  // unseen until the camera's size changes.
  RunFrames(2);
  backdrop->color = kGreen;
  RunFrames(1);
  EXPECT_EQ(ScreenAt(-0.2f), "0000FF");
  camera->orthographicSize = 1.1f;
  RunFrames(1);
  EXPECT_EQ(ScreenAt(-0.2f), "00FF00");
}

}  // namespace
}  // namespace skerwind
