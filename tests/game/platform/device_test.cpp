/*
 * Runs the device-dependent services against a simulated device, screen and Android bridge. A test
 * sets those shared objects first, then creates the services or a single component, runs frames,
 * and reads the outcome from events, logs or component state. The order matters, because several
 * services look at the device as they start. The fixture puts the shared objects back afterwards,
 * so that one test's device does not reach the next.
 */
#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/texture.h"
#include "engine/host/services/android_bridge.h"
#include "game/platform/android/android_obb_utils.h"
#include "game/platform/device/internet_verifier.h"
#include "game/platform/device/mobile_screen_detector.h"
#include "game/platform/device/platform.h"
#include "game/platform/lights/coin_light.h"
#include "game/platform/lights/house_light.h"
#include "game/platform/lights/light_effect_manager.h"
#include "game/platform/lights/squad_light.h"
#include "game/platform/lights/weather_light.h"
#include "game/platform/net/pulse_helper.h"
#include "game/platform/storage/base_image_loading.h"
#include "platform_test.h"

namespace skerwind {
namespace {

using namespace testing;
using engine::Action;
using engine::Ref;

class DeviceTest : public PlatformTest {
 protected:
  // These objects are global and outlive the test, so whatever a test may have changed is set back
  // here.
  ~DeviceTest() override {
    Device::Current() = {};
    AndroidBridge::Current() = {};
    AndroidObbUtils::NewObbDownloaded = false;
    Screen::SetResolution(Screen::kDefaultSize.x, Screen::kDefaultSize.y, false);
  }

  // Each call makes a new instance of the template and so runs the startup checks again; the
  // expansion file test calls it three times for that reason.
  static Ref<SceneObject> AddServices() {
    return Instantiate(Assets::Template("PlatformServices"));
  }
};

TEST_F(DeviceTest, TellsTabletsFromPhonesOnceByTheScreensDiagonal) {
  // 1920 by 1200 pixels have a diagonal of about 2264. At 240 dots per inch that is 9.4 inches, a
  // tablet; at 440 it is 5.1 inches, a phone. A density of 0 gives no size and counts as a phone.
  const std::pair<Device, EPlatform> cases[] = {
      {{HostPlatform::Android, 240}, EPlatform::AndroidTablet},
      {{HostPlatform::Android, 440}, EPlatform::AndroidPhone},
      {{HostPlatform::IOS, 0}, EPlatform::IOSPhone},
      {{HostPlatform::Other}, EPlatform::Windows},
      {Device::Named("desktop", {1920, 1200}), EPlatform::Linux},
      {Device::Named("phone", {1920, 1200}), EPlatform::AndroidPhone},
      {Device::Named("tablet", {1920, 1200}), EPlatform::AndroidTablet},
      {{HostPlatform::Switch}, EPlatform::SwitchHandheld},
  };
  for (const auto& [device, expected] : cases) {
    // The platform is worked out once and then kept, so each case needs a fresh world to be judged
    // by its own device.
    World::Reset();
    Screen::SetResolution(1920, 1200, false);
    Device::Current() = device;
    EXPECT_EQ(Platform::Current(), expected);
  }
  // The device changes back, but the kept answer is still the handheld Switch of the last case,
  // which counts as both touchscreen and console.
  Device::Current() = {};
  EXPECT_TRUE(Platform::Is(EPlatform::Touchscreen) && Platform::Is(EPlatform::Console));
  EXPECT_FALSE(Platform::Is(EPlatform::Mobile | EPlatform::PC));
}

TEST_F(DeviceTest, HoldsAPlatformListenerOnce) {
  const auto light = Make<HouseLight>();
  int calls = 0;
  const Action<> count(light, [&] { ++calls; });
  Platform::onPlatformUpdated.Add(count);
  // Adding an equal action again must not lead to a second call.
  Platform::onPlatformUpdated.Add(count);
  Platform::onPlatformUpdated();
  EXPECT_EQ(calls, 1);
}

TEST_F(DeviceTest, MeasuresTheSafeZoneAtStartAndAtEachTurnToALandscapeSide) {
  Screen::SetResolution(2400, 1080, false);
  // The listener has to be in place before OnGameAwake(), which already announces the first
  // measurement.
  MobileScreenDetector::onSafeZoneChanged.Add(listener, [this](Vec4, DeviceOrientation held) {
    events.push_back(EnumName(held) + " " + MobileScreenDetector::SafeZoneText());
  });
  Device::Current().orientation = DeviceOrientation::Portrait;
  AddServices()->GetComponent<IGameSetup>()->OnGameAwake();
  // Lying face up is no landscape side, so the second device brings no event. A cutout of 80 on a
  // width of 2400 gives 0.033, in the first value for the left side and in the second for the
  // right.
  for (const Device& device :
       {Device{.orientation = DeviceOrientation::LandscapeLeft, .leftCutout = 80},
        Device{.orientation = DeviceOrientation::FaceUp},
        Device{.orientation = DeviceOrientation::LandscapeRight, .rightCutout = 80}}) {
    Device::Current() = device;
    RunFrames(2);
  }
  EXPECT_THAT(TakeEvents(), ElementsAre("Unknown 0.000, 0.000, 0.000, 0.000",
                                        "LandscapeLeft 0.033, 0.000, 0.000, 0.000",
                                        "LandscapeRight 0.000, 0.033, 0.000, 0.000"));
}

TEST_F(DeviceTest, TheNetworkIsVerifiedOnlyAfterAGoodAnswer) {
  const auto probe = AddServices()->GetComponentInChildren<ReachabilityVerifier>();
  const auto verifier = InternetVerifier::Instance();
  EXPECT_FALSE(verifier->IsNetVerified());
  RunFrames(3);
  EXPECT_TRUE(verifier->IsNetVerified());
  EXPECT_THAT(TakeInfos(), IsSupersetOf({"netStatusChanged: new NetVerified",
                                         "waitForNetwork coroutine succeeded and stopped."}));
  probe->outcome = ReachabilityVerifier::Status::Mismatch;
  // An earlier success does not outlast a new check: one frame after the Mismatch answer the
  // network no longer counts as verified.
  verifier->ForceReverification();
  RunFrames();
  EXPECT_FALSE(verifier->IsNetVerified());
}

TEST_F(DeviceTest, StartsTheDownloaderOnlyForAMissingExpansionFile) {
  // Bound by reference, so the later changes to android reach the bridge that the services use.
  AndroidBridge& android = AndroidBridge::Current() = {.packageName = "x.y", .versionCode = 12};
  EXPECT_EQ(AndroidObbUtils::GetExpansionFilePath(), "/sdcard/Android/obb/x.y/main.12.x.y.obb");
  android.externalStorageState = "removed";
  // Empties the log, so that the lines looked at below come from the services alone.
  TakeInfos();
  AddServices();  // a desktop has no expansion file to look for
  EXPECT_FALSE(AndroidObbUtils::NewObbDownloaded);
  EXPECT_THAT(TakeInfos(), Not(Contains(HasSubstr("OBB"))));
  EXPECT_THAT(android.startedActivities, IsEmpty());

  Device::Current().platform = HostPlatform::Android;
  android.externalStorageState = "mounted";
  AddServices();
  EXPECT_FALSE(AndroidObbUtils::NewObbDownloaded);
  EXPECT_THAT(TakeInfos(),
              Contains("OBB file exists at path: /sdcard/Android/obb/x.y/main.12.x.y.obb"));

  // With the storage gone the file cannot be found, and only now is an activity started, carrying
  // the name of the current activity class as its one extra.
  android.externalStorageState = "removed";
  AddServices();
  EXPECT_TRUE(AndroidObbUtils::NewObbDownloaded);
  EXPECT_THAT(android.startedActivities,
              ElementsAre(FieldsAre(_, 65536, ElementsAre(Pair(_, android.activityClassName)))));
}

TEST_F(DeviceTest, APulseRetriesEachFrameAndThenWaitsForTheStricterLimit) {
  const auto helper = Make<PulseHelper>();
  int calls = 0;
  // Answers false, false, true: the two failures are each tried again on the next frame, and the
  // success starts a new wait.
  helper->PulseLogic = [&] { return ++calls >= 3; };
  helper->StartHelper(30, 300);
  RunFor(0.5f);
  // Switching the helper off and on starts its wait anew. No call has come 1.5 seconds after the
  // start, three have by 2.5 and the fourth by 3.
  helper->SetEnabled(false);
  helper->SetEnabled(true);
  RunFor(1);
  EXPECT_EQ(calls, 0);
  RunFor(1);
  EXPECT_EQ(calls, 3);
  RunFor(0.5f);
  EXPECT_EQ(calls, 4);
}

TEST_F(DeviceTest, FillsAndAnnouncesAUsersPicture) {
  struct Pictures : BaseImageLoading {
    using BaseImageLoading::loadingImages;
  };
  Image(3, 2, kRed).SavePng(folder.Path() / "ann.png");
  PlatformEvents::OnUserPictureLoadedEvent.Add(
      listener, [this](const BaseUserInfo& user) { events.push_back(user.UserName()); });
  const auto pictures = Make<Pictures>();
  Ref<PixelTexture> found, lost;
  pictures->StartLoadingImage(found, "file://" + (folder.Path() / "ann.png").string());
  pictures->StartLoadingImage(lost, "https://nowhere.example/bob.png");
  // StartLoadingImage() fills in found and lost, so the entries that tie each texture to its user
  // can only be made after it, and before the frames that finish the loading.
  pictures->loadingImages = {{found, {1, "k", "Ann"}}, {lost, {2, "k", "Bob"}}};
  RunFrames(2);
  EXPECT_EQ(found->GetImage(), Image(3, 2, kRed));
  // A failed download still leaves a usable texture, but its user is not announced.
  EXPECT_EQ(lost->Width(), 64);
  EXPECT_THAT(TakeEvents(), ElementsAre("Ann"));
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("cannot download")));
}

TEST_F(DeviceTest, AConnectivityCheckWithoutAVerifierNeverCountsAsVerified) {
  const auto verifier = Spawn("components: {InternetVerifier: }")->GetComponent<InternetVerifier>();
  RunFrames(3);
  EXPECT_FALSE(verifier->IsNetVerified());
  verifier->ForceReverification();
  // One error in all, for the three frames and the forced check together.
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no reachability verifier")));
}

struct Keyboard : LightEffectManager {
  // Not a plain read: each call makes a new request and moves the running effects on by one step.
  // Two calls without a frame between them can therefore give different colours.
  static Color ColourAt(unsigned x, unsigned y) {
    SetLightingEvent request;
    ApplyEffect(request);
    return request.GetPoint(x, y);
  }
};

MATCHER_P(IsColour, expected, "") { return Same(arg, expected); }

TEST_F(DeviceTest, BlendsTheLightsOfEnabledEffectsByLayer) {
  const auto house = Make<HouseLight>();
  const auto squad = Make<SquadLight>();
  house->layer = 1;
  squad->SetSquadColour(kRed);
  EXPECT_THAT(Keyboard::ColourAt(1, 2), IsColour(kBlack));
  squad->SetActive(true);
  // Layers may push a channel below zero; the blend does not clamp it.
  EXPECT_THAT(Keyboard::ColourAt(1, 2), IsColour(Color(1, -0.24f, -0.13f)));

  squad->SetSquadColour(kGray);
  house->HouseDestroyed();
  RunFrames(2, 0.25f);
  EXPECT_THAT(Keyboard::ColourAt(0, 0), IsColour(kRed));
  EXPECT_THAT(Keyboard::ColourAt(0, 0), IsColour(Color(1, 0.5f, 0.325f, 0.75f)));
  // Both earlier effects are switched off, one as a component and one by its own flag, so the snow
  // is seen alone. Its alpha grows by 0.1 with each request.
  house->SetEnabled(false);
  squad->active = false;

  Make<WeatherLight>()->snowIntensity = 1;
  EXPECT_THAT(Keyboard::ColourAt(2, 0), IsColour(kWhite.WithAlpha(0.1f)));
  EXPECT_THAT(Keyboard::ColourAt(2, 0), IsColour(kWhite.WithAlpha(0.2f)));
}

// Every house of the village finds its light, so its fire reaches the device.
TEST_F(DeviceTest, EveryKindOfHouseCarriesTheLightOfItsFire) {
  for (const char* kind : {"HouseSmall", "HouseLong", "HouseHilltop", "HouseSeed", "Church"}) {
    SCOPED_TRACE(kind);
    const Ref<SceneObject> made = Assets::FindTemplate(kind);
    ASSERT_TRUE(made);
    // The light may sit on an inactive object, which a plain search would pass over.
    const auto light = made->GetComponentInChildren<HouseLight>(Inactive::Include);
    ASSERT_TRUE(light);
    EXPECT_EQ(light->ExplosionCol, kRed);
  }
}

}  // namespace
}  // namespace skerwind
