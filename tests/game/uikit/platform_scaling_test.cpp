/*
 * Checks how a canvas and its elements adapt to the device, the host platform and the safe area.
 * PlayOn installs a named device, a scene is then built from text, and the test reads back the
 * resulting sizes, anchors or scales. The safe area tests also raise a static event by hand and
 * expect the zone to have moved by the time the call returns. The device is held in the shared
 * Device::Current(), so the fixture puts the default back when it is destroyed.
 */
#include "engine/canvas/canvas_scaler.h"
#include "engine/gfx/screen.h"
#include "game/platform/device/mobile_screen_detector.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/uikit/platform/platform_canvas_scaler.h"
#include "game/uikit/platform/platform_ui_scaled_area.h"
#include "support/canvas_test.h"

namespace skerwind {
namespace {

struct PlatformScalingTest : test::CanvasTest {
  ~PlatformScalingTest() override { Device::Current() = {}; }

  // The world is reset first, so a loop can call this once per case without finding the canvas of
  // the case before. A given host replaces only the platform of the named device.
  static void PlayOn(std::string_view device, std::optional<HostPlatform> host = {}) {
    World::Reset();
    Device::Current() = Device::Named(device, Screen::Size());
    if (host) Device::Current().platform = *host;
  }

  void SetUpCanvas(std::string_view fields) {
    // The text goes through fmt, so doubled braces come out single and the lone pair takes the
    // extra fields. Empty fields just leave a trailing comma.
    canvas = Spawn(fmt::format(R"(
components: {{Canvas: , CanvasScaler: , PlatformCanvasScaler: {{safeZoneScaler: Zone, {}}}}}
children: [{{name: Zone, rect: Fill}}])",
                               fields));
    canvas->GetComponent<IGameSetup>()->OnGameAwake();
  }

  Vec4 ZoneAnchors() const {
    const auto zone = Find<RectTransform>("Zone");
    return {zone->AnchorMin(), zone->AnchorMax()};
  }
};

TEST_F(PlatformScalingTest, EachKindOfDeviceHasItsReferenceResolution) {
  // A shrink factor of 0.5 lands halfway between 2560 x 1440 and 1920 x 1080, which is 2240 x
  // 1260. The phone's size is 1280 x 720 divided by 1.25, while a tablet ignores phoneScale.
  const struct {
    const char *device, *fields;
    Vec2 reference;
  } cases[] = {{"desktop", "", {2560, 1440}},
               {"desktop", "pcShrinkFactor: 0.5", {2240, 1260}},
               {"desktop", "scaleMode: TV", {1920, 1080}},
               {"phone", "phoneScale: 1.25", {1024, 576}},
               {"tablet", "phoneScale: 1.25", {1920, 1080}}};
  for (const auto& c : cases) {
    PlayOn(c.device);
    SetUpCanvas(c.fields);
    EXPECT_LT(Distance(canvas->GetComponent<RectTransform>()->Size(), c.reference), 0.01f)
        << c.device << c.fields;
  }
}

TEST_F(PlatformScalingTest, OnlyAnIosPhoneChoosesAmongItsInsets) {
  using enum DeviceOrientation;
  // Android keeps all its insets whatever the iOS fields say. On iOS the field for the side being
  // held decides: Ignore drops both side insets, NotchSideOnly drops the one opposite the notch,
  // and the other side's field has no effect. The bottom inset goes only with offsetForIOSHomeBar.
  const struct {
    HostPlatform host;
    DeviceOrientation held;
    const char* fields;
    Vec4 anchors;
  } cases[] = {
      {HostPlatform::Android,
       LandscapeLeft,
       "iosNotchBehaviourLeft: Ignore",
       {0.1f, 0.02f, 0.8f, 1}},
      {HostPlatform::IOS, LandscapeLeft, "iosNotchBehaviourRight: Ignore", {0.1f, 0.02f, 0.8f, 1}},
      {HostPlatform::IOS,
       LandscapeLeft,
       "iosNotchBehaviourLeft: NotchSideOnly, offsetForIOSHomeBar: false",
       {0.1f, 0, 1, 1}},
      {HostPlatform::IOS,
       LandscapeRight,
       "iosNotchBehaviourRight: NotchSideOnly",
       {0, 0.02f, 0.8f, 1}},
      {HostPlatform::IOS, LandscapeRight, "iosNotchBehaviourRight: Ignore", {0, 0.02f, 1, 1}}};
  for (const auto& c : cases) {
    PlayOn("phone", c.host);
    SetUpCanvas(c.fields);
    // The insets are left, right, top and bottom as shares of the screen, so with all of them kept
    // the zone runs from (0.1, 0.02) to (1 - 0.2, 1 - 0).
    MobileScreenDetector::onSafeZoneChanged(Vec4(0.1f, 0.2f, 0, 0.02f), c.held);
    EXPECT_TRUE(Same(ZoneAnchors(), c.anchors)) << c.fields;
  }
}

TEST_F(PlatformScalingTest, ADesktopFollowsThePlayersSafeAreaAtOnce) {
  SetUpCanvas("");
  Profile::userSettings = std::make_shared<UserSettings>();
  Profile::userSettings->SetDisplaySafeArea(0.9f);
  // A share of 0.9 leaves 0.1 over, split into margins of 0.05 at each edge. No frame runs before
  // the check, so the event itself must move the zone.
  UserSettings::onUpdated(*Profile::userSettings);
  EXPECT_TRUE(Same(ZoneAnchors(), Vec4(0.05f, 0.05f, 0.95f, 0.95f)));
}

TEST_F(PlatformScalingTest, ElementsAreShownAndScaledByDevice) {
  PlayOn("tablet");
  Show(R"(
- {name: Phones, components: {PlatformDependent: {targetPlatform: Phone}}}
- {name: Mobiles, active: false, components: {PlatformDependent: {targetPlatform: Mobile}}}
- name: Scaled
  components: {PlatformUIScaler: {platformSettings: {platformVariants: [[Phone, 3], [Tablet, 2]]}}})");
  // Mobiles starts inactive, and this call must turn it on: a tablet counts as Mobile but not as
  // Phone.
  Find<Transform>("Mobiles")->GetComponent<IGameSetup>()->OnGameAwake();
  EXPECT_FALSE(Find<Transform>("Phones")->sceneObject->IsActiveSelf());
  EXPECT_TRUE(Find<Transform>("Mobiles")->sceneObject->IsActiveSelf());
  EXPECT_EQ(Find<Transform>("Scaled")->LocalScale(), Vec3(2, 2, 1)) << "depth is brightness";
}

TEST_F(PlatformScalingTest, AScaledAreaCoversItsParentWithLargerUnitsAndFollowsItsSize) {
  PlayOn("phone");
  Show(R"(
- name: Frame
  rect: {anchor: Center, size: [600, 400]}
  children:
    - name: Area
      components: {PlatformUIScaledArea: {platformSettings: {platformVariants: [[Phone, 0.5]]}}}
      children: [{name: Corner, rect: {anchor: BottomRight, size: [100, 50], pivot: [1, 0]}}])");
  const auto frame = Find<RectTransform>("Frame");
  // The first size is the one the frame was built with; the second shows that the area follows a
  // later change without a frame being run.
  for (const Vec2& size : {Vec2(600, 400), Vec2(900, 300)}) {
    frame->SetSizeDelta(size);
    const Rect outer = frame->BoundsIn(nullptr);
    const Rect area = Find<RectTransform>("Area")->BoundsIn(nullptr);
    EXPECT_TRUE(Same(Vec4(area.Min(), area.Max()), Vec4(outer.Min(), outer.Max()))) << size.x;
    // At scale 0.5 the area needs twice the units to cover the same space: 1200 x 800 for a frame
    // of 600 x 400.
    EXPECT_EQ(Find<RectTransform>("Area")->Size(), size * 2.0f);
    // What keeps to an edge stays on it, at half its size.
    const Rect corner = Find<RectTransform>("Corner")->BoundsIn(nullptr);
    EXPECT_TRUE(Same(Vec4(corner.Min(), corner.Max()),
                     Vec4(outer.XMax() - 50, outer.YMin(), outer.XMax(), outer.YMin() + 25)))
        << size.x;
  }
}

}  // namespace
}  // namespace skerwind
