/*
 * Runs the level camera with its zoom, spin, shake, seek, drag and limiter components together,
 * first on a made-up island shape, then on a built one and in the real level scene. Input and
 * direct calls set targets, the components ease towards them over the frames, and the limiter
 * corrects height and width at the end of a frame. For that reason many checks come after at least
 * one frame. A level must be set up before the limits mean anything, and the shape has to reach
 * the limiter before its set-up hook runs.
 */
#include "engine/audio/sound_library.h"
#include "engine/content/scenes.h"
#include "engine/core/time.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/shader_globals.h"
#include "engine/input/input_event.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/islandgen/modules/constants.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/render/island/fog.h"
#include "game/world/camera/camera_controller.h"
#include "game/world/camera/camera_limiter.h"
#include "game/world/camera/camera_motion.h"
#include "game/world/camera/level_camera.h"
#include "lab/island_trial.h"
#include "support/engine_test.h"
#include "support/near.h"
#include "support/posted_sounds.h"

namespace skerwind {

/// Lifts the camera far above any island in its late update, as a follower could.
class LateLifter : public Component {
 public:
  REFLECT(LateLifter, Component);
  void LateUpdate() override {
    // The instance is looked up each time and tested, so the component does nothing while there is
    // no camera.
    if (const Ref<LevelCamera> camera = LevelCamera::Instance()) camera->SetPosition({0, 40, 0});
  }
};

DECLARE(LateLifter) {}

namespace {

using namespace LevelCameraExtensions;

/// The game's level camera on a 1600 by 900 screen.
class CameraRig : public test::EngineTest {
 protected:
  CameraRig() {
    Profile::GameInit();
    // The size is reported before the rig is spawned, so the camera meets a 16 by 9 screen from
    // the start.
    Screen::ReportSize({1600, 900}, false);
    rig = Spawn("{name: Rig, extends: LevelCamera}");
    camera = rig->GetComponent<LevelCamera>();
    zoomer = rig->GetComponent<CameraZoomer>();
    spinner = rig->GetComponent<CameraSpinner>();
    shaker = rig->GetComponent<CameraShaker>();
    limiter = rig->GetComponent<CameraLimiter>();
    controller = rig->GetComponent<CameraController>();
    seeker = rig->GetComponent<CameraSeeker>();
    dragger = rig->GetComponent<CameraDragger>();
  }
  // The time scale is global, so it is put back even when a test that slows or stops time fails
  // halfway.
  ~CameraRig() override { Time::SetScale(1); }

  /// A level starts on a 9-wide island two layers high, in a fog ring of radius 9.
  void StartLevel() {
    // Each box is a centre and a full size, so one centred 4 out ends at 4.25. The row along x
    // forms the lower layer and the row along z the upper one. The coin top at height 3 counts
    // where the island is measured with its coins.
    CameraLimiter::IslandShape shape{.fogMaxRad = 9, .width = 9};
    for (float x = -4; x <= 4; x += 1) {
      shape.colliders.push_back({{x, 0.5f, 0}, {0.5f, 0.5f, 0.5f}});
      shape.colliders.push_back({{0, 1.5f, x}, {0.5f, 0.5f, 0.5f}});
    }
    shape.coinTops.push_back({2, 3, 2});
    limiter->SetIsland(shape);
    for (LevelHooks::ISetupIsland* hook : std::initializer_list<LevelHooks::ISetupIsland*>{
             &*camera, &*zoomer, &*spinner, &*shaker, &*limiter}) {
      // The hooks get an empty island reference, so the measurements come from the shape given to
      // the limiter above.
      hook->OnSetup({});
    }
  }

  Ref<SceneObject> rig;
  Ref<LevelCamera> camera;
  Ref<CameraZoomer> zoomer;
  Ref<CameraSpinner> spinner;
  Ref<CameraShaker> shaker;
  Ref<CameraLimiter> limiter;
  Ref<CameraController> controller;
  Ref<CameraSeeker> seeker;
  Ref<CameraDragger> dragger;
};

TEST_F(CameraRig, LooksDownAtThePivotFromAnyYaw) {
  StartLevel();
  EXPECT_NEAR(GetPitch(*camera), LevelCamera::kPitch, 1e-3f);
  EXPECT_NEAR(camera->Yaw(), 45, 1e-3f) << "a level starts at 45 degrees";
  RotateBy(*camera, 330);
  EXPECT_NEAR(camera->Yaw(), 15, 1e-3f) << "turns wrap";

  RunFrames();
  // The default width may be more than this island allows, in which case the limiter's maximum is
  // what the camera ends up with.
  EXPECT_NEAR(GetOrthoWidth(*camera),
              zoomer->defaultOrthoWidth > limiter->OrthoWidthMax() ? limiter->OrthoWidthMax()
                                                                   : zoomer->defaultOrthoWidth,
              1e-3f);
  const Vec3 along = Normalized(Vec3(ShaderGlobals().GetVector(PropertyId("_CameraDir"))));
  EXPECT_TRUE(test::Near(along, camera->cameraRef->transform->Forward()));
  EXPECT_NEAR(ShaderGlobals().GetFloat(PropertyId("_PixelScale")), camera->OrthoHeight() / 900,
              1e-5f)
      << "world units per pixel";
}

TEST_F(CameraRig, HoldsTheHeightWhileLockedAndEasesTowardsTheTarget) {
  StartLevel();
  // While the height is locked, SetPosition still takes x at once but ignores the y it is given.
  // The height eases to the locked value over the next frames instead.
  camera->LockPanYPos(3);
  camera->SetPosition({1, -5, 2});
  const float lockedFrom = camera->Position().y;
  EXPECT_NE(lockedFrom, -5);
  EXPECT_FLOAT_EQ(camera->Position().x, 1);
  RunFor(2);
  EXPECT_NEAR(camera->Position().y, 3, 1e-3f) << "the limiter leaves a locked height alone";
  camera->UnlockPanYPos();
  camera->SetPosition({0, 50, 0});
  RunFrames();
  EXPECT_NEAR(camera->Position().y, limiter->ClampHeight(50, camera->OrthoHeight()), 1e-4f);
  EXPECT_LT(camera->Position().y, 50) << "the island cannot leave the screen";
}

TEST_F(CameraRig, AHeldPanNeverCarriesTheIslandOutOfTheFreeBand) {
  StartLevel();
  float vMin = 0, vMax = 0;
  limiter->GetIslandHeight(true, vMin, vMax);
  const Rect band = camera->DefaultScreenRect();
  // On this screen a width of 12 shows a height of 6.75, and 7.5 shows about 4.22. Together with a
  // pan held far down and far up, this tries both ends of the clamp at two zooms.
  for (const float width : {12.0f, 7.5f}) {
    for (const float held : {-40.0f, 40.0f}) {
      SetOrthoWidth(*camera, width);
      camera->SetPosition({0, held, 0});
      RunFrames();
      // The factor turns the height of the view into a span of world heights, in the unit of vMin
      // and vMax. A point at the pivot's own height is seen at 0.5, the middle of the screen.
      const float a = camera->OrthoHeight() * Constants::upScale;
      const float p = camera->Position().y;
      // Where a height is seen, from the bottom of the screen to its top.
      const auto seen = [&](float v) { return 0.5f + (v - p) / a; };
      // If the island fits the free band, all of it must stay inside. If it is taller, that is
      // impossible and the rule turns round: the island must cover the band from end to end, so
      // that no empty strip shows.
      if (vMax - vMin <= a * (band.YMax() - band.YMin())) {
        EXPECT_GE(seen(vMin), band.YMin() - 1e-4f) << width << " " << held;
        EXPECT_LE(seen(vMax), band.YMax() + 1e-4f) << width << " " << held;
      } else {
        EXPECT_LE(seen(vMin), band.YMin() + 1e-4f) << width << " " << held;
        EXPECT_GE(seen(vMax), band.YMax() - 1e-4f) << width << " " << held;
      }
    }
  }
}

TEST_F(CameraRig, ClampsAfterEveryOtherLateUpdate) {
  StartLevel();
  // Enabled after the limiter, so without an order of its own it would move the camera last.
  Spawn("{name: Lifter, components: {LateLifter: {}}}");
  RunFrames();
  EXPECT_NEAR(camera->Position().y, limiter->ClampHeight(40, camera->OrthoHeight()), 1e-4f);
  EXPECT_LT(camera->Position().y, 40);
}

TEST_F(CameraRig, CentresTheIslandInTheFreePartOfTheScreen) {
  StartLevel();
  camera->UpdateViewfinderTarget({0, 0, 1, 1});
  EXPECT_FLOAT_EQ(camera->panXTransform->LocalPosition().x, 0);
  // The rectangle is a corner and a size, so the free part runs from 0.2 to 1 and its middle is
  // 0.6. That is 0.1 of the width right of the screen's middle, so the camera moves left by as
  // much and the island appears further right.
  camera->UpdateViewfinderTarget({0.2f, 0, 0.8f, 1});
  EXPECT_NEAR(camera->panXTransform->LocalPosition().x, -0.1f * GetOrthoWidth(*camera), 1e-4f);
}

TEST_F(CameraRig, ZoomsALittleInSlowMotionOnly) {
  StartLevel();
  RunFrames();
  const float size = camera->cameraRef->orthographicSize;
  Time::SetScale(0.25f);
  RunFor(1);
  EXPECT_NEAR(camera->cameraRef->orthographicSize, size * camera->squadSelectZoom, 1e-3f);
  // At scale 0 the camera must still ease back to its normal size, so this easing cannot depend on
  // scaled time.
  Time::SetScale(0);
  RunFor(1);
  EXPECT_NEAR(camera->cameraRef->orthographicSize, size, 1e-3f) << "a pause is not slow motion";
}

TEST_F(CameraRig, KeepsTheWidthWithinItsLimits) {
  StartLevel();
  // The maximum is the diameter of the fog ring, 2 * 9 = 18.
  EXPECT_FLOAT_EQ(limiter->OrthoWidthMax(), 18) << "the widest view takes in the fog ring";
  // A width that was set directly is checked after a frame, once the limiter has run. ZoomTo keeps
  // its target within the limits straight away.
  SetOrthoWidth(*camera, 3);
  RunFrames();
  EXPECT_NEAR(GetOrthoWidth(*camera), 7.5f, 1e-4f);
  zoomer->ZoomTo(1000);
  EXPECT_FLOAT_EQ(zoomer->Target(), 18);
}

TEST_F(CameraRig, AKindOfDeviceMayHaveWidthLimitsOfItsOwn) {
  // A variant for another kind of device leaves this one on the defaults; one naming it is taken.
  ASSERT_EQ(Platform::Current(), EPlatform::Linux);
  for (const auto& [platform, narrowest] : {std::pair("PS4", 7.5f), std::pair("Linux", 6.0f)}) {
    // Doubled braces are format escapes for single ones, so the one lone pair is where the
    // platform's name goes in.
    const auto limits = Spawn(fmt::format(
        "{{name: Limits, components: {{CameraLimiter: {{platformSettings: {{defaultValues: "
        "{{orthoWidthMin: 7.5, orthoWidthMax: 12}}, platformVariants: [{{platform: {}, "
        "settings: {{orthoWidthMin: 6, orthoWidthMax: 10}}}}]}}}}}}}}",
        platform));
    EXPECT_FLOAT_EQ(limits->GetComponent<CameraLimiter>()->OrthoWidthMin(), narrowest) << platform;
  }
}

TEST_F(CameraRig, StepsOfZoomAddUpAndAReversalStopsWhereItStands) {
  StartLevel();
  SetOrthoWidth(*camera, 10);
  // Each step multiplies the target by 1.04, and the second builds on the first one's target, not
  // on the width reached so far: 10 becomes 10.4 and then 10.816.
  zoomer->ZoomBy(1);
  zoomer->ZoomBy(1);
  EXPECT_NEAR(zoomer->Target(), 10 * 1.04f * 1.04f, 1e-4f);
  RunFrames();
  const float moving = zoomer->Current();
  EXPECT_GT(moving, 10);
  // A step the other way starts from the width now on screen. Counted from the old target, the
  // view would go on widening for a while after the player had turned back.
  zoomer->ZoomBy(-1);
  EXPECT_NEAR(zoomer->Target(), moving / 1.04f, 1e-3f);
  RunFor(2);
  EXPECT_NEAR(zoomer->Current(), moving / 1.04f, zoomer->seeker.maxError);
  EXPECT_FALSE(zoomer->IsEnabled()) << "idle once it arrives";

  // The lock makes both ZoomTo and ZoomBy do nothing, so the width stays at the value reached
  // before.
  zoomer->lockZoom = true;
  zoomer->ZoomTo(7.5f);
  zoomer->ZoomBy(-3);
  RunFor(1);
  EXPECT_NEAR(zoomer->Current(), moving / 1.04f, zoomer->seeker.maxError);
}

TEST_F(CameraRig, PinchesWithoutEverLosingTheView) {
  StartLevel();
  SetOrthoWidth(*camera, 12);
  RunFrames(1, 1);  // a long frame lets the tracked distance follow at once
  // The first pinch only sets the starting distance of 200 pixels. The second doubles it, and the
  // width is divided by 2 to the power 2/3: 12 becomes about 7.56, just above the narrowest 7.5,
  // so the limit does not hide the result.
  zoomer->PinchZoom({700, 450}, {900, 450});
  zoomer->PinchZoom({600, 450}, {1000, 450});
  EXPECT_NEAR(zoomer->Current(), 12 / std::pow(2.0f, 2.0f / 3.0f), 1e-3f);
  RunFrames();
  EXPECT_FALSE(zoomer->IsPinching()) << "a frame without a pinch ends it";

  // Two touches reported at one point.
  RunFrames(1, 1);
  zoomer->PinchZoom({800, 450}, {800, 450});
  // The distance is 0 here, and a ratio built on it would be infinite or not a number. Once in the
  // width, such a value would stay, so the real pinch that follows must still give a width within
  // the limits.
  zoomer->PinchZoom({800, 450}, {800, 450});
  zoomer->PinchZoom({700, 450}, {900, 450});
  EXPECT_TRUE(std::isfinite(zoomer->Current()));
  EXPECT_GE(zoomer->Current(), limiter->OrthoWidthMin());
  EXPECT_LE(zoomer->Current(), limiter->OrthoWidthMax());
}

TEST_F(CameraRig, ShakesHardestJustAfterAHitAndSettlesWithinASecond) {
  StartLevel();
  shaker->ShakeOnce(0);
  EXPECT_EQ(shaker->ShakeIntensity(), 0);
  for (int i = 0; i < 5; ++i) shaker->ShakeOnce(0.2f);
  EXPECT_NEAR(shaker->ShakeIntensity(), 0.9f, 1e-5f) << "five small hits make one large";

  // The largest offset is kept because the bounds inside the loop would also hold for a camera
  // that did not move at all.
  float largest = 0;
  for (int frame = 0; frame < 30; ++frame) {
    RunFrames();
    const Vec3 offset = shaker->shakeTransform->LocalPosition();
    largest = std::max(largest, Length(offset));
    EXPECT_LE(std::abs(offset.x), 0.1f + 1e-6f);
    EXPECT_LE(std::abs(offset.y), 0.1f + 1e-6f);
  }
  EXPECT_GT(largest, 0);
  EXPECT_EQ(shaker->LimitedShakeIntensity(), 0) << "gone within a second";
  // The offset has to return to exactly zero, or each shake would leave the camera a little out of
  // place.
  EXPECT_EQ(shaker->shakeTransform->LocalPosition(), Vec3(0));
}

TEST_F(CameraRig, TheKeypadTriesShakesOnlyWhenAskedTo) {
  StartLevel();
  PostInput(KeyEvent{KeyCode::Keypad0, true});
  RunFrames();
  EXPECT_EQ(shaker->ShakeIntensity(), 0);
  // The key is released in a frame of its own, so that the next event counts as a new press.
  PostInput(KeyEvent{KeyCode::Keypad0, false});
  RunFrames();
  CameraShaker::numPadShakeEnabled = true;
  PostInput(KeyEvent{KeyCode::Keypad0, true});
  RunFrames();
  // The switch is static, so it goes off again before the expectation and a failure cannot leave
  // it on for other tests.
  CameraShaker::numPadShakeEnabled = false;
  EXPECT_GT(shaker->ShakeIntensity(), 0.8f) << "the 0 key shakes fully";

  CameraShaker::SetShakeEnabled(false);
  // Switching shaking off freezes the offset where it is: it neither moves on nor returns to zero.
  const Vec3 held = shaker->shakeTransform->LocalPosition();
  RunFrames(5);
  EXPECT_EQ(shaker->shakeTransform->LocalPosition(), held);
  EXPECT_FALSE(CameraShaker::ShakeEnabled());
}

TEST_F(CameraRig, ASpinCoastsAndDiesOut) {
  StartLevel();
  const float from = camera->Yaw();
  spinner->BeginSpin(1000);
  EXPECT_FLOAT_EQ(spinner->Velocity(), spinner->maxSpinVelocity);
  float turned = 0;
  float last = from;
  int frames = 0;
  // The limit of 600 frames ends the loop even if the spin never dies out, and the check after it
  // then reports that.
  while (spinner->IsSpinning() && frames < 600) {
    RunFrames();
    float step = camera->Yaw() - last;
    // Yaw wraps at 360, so going from 359 to 1 reads as -358. Adding 360 gives the true step of 2,
    // and the sum can pass a full turn.
    if (step < -180) step += 360;
    turned += step;
    last = camera->Yaw();
    ++frames;
  }
  EXPECT_FALSE(spinner->IsSpinning());
  EXPECT_GT(turned, 360);
  EXPECT_LT(turned, 720) << "a little less than two turns";
  EXPECT_NEAR(frames * kFrame, 7, 1);
}

TEST_F(CameraRig, FramesTheWholeIslandAtTheEnd) {
  StartLevel();
  camera->FocusOnIsland(true, 0.1f);
  float vMin = 0;
  float vMax = 0;
  const float height = limiter->GetIslandHeight(true, vMin, vMax);
  EXPECT_GT(vMax, vMin);
  EXPECT_TRUE(camera->LockPanY());
  EXPECT_FLOAT_EQ(camera->targetPanY, (vMin + vMax) / 2);
  // On a desktop, the frame is at least 7 high.
  const float framed = std::max(height, 7.0f);
  // The first number is the island's width, the least that is framed. The second is the framed
  // height turned into a width by the 16 by 9 screen, with a tenth left free. For a height of 7
  // that is about 11.97, inside the limits of 7.5 and 18.
  EXPECT_NEAR(zoomer->Target(),
              Clamp(std::max(9.0f, framed * 16 / 9 / (0.9f * 1.1547005f)), 7.5f, 18.0f), 1e-3f);
  zoomer->ZoomTo(8);
  EXPECT_NE(zoomer->Target(), 8) << "the zoom stays locked";
}

// The cross of the fixture's island is made of boxes half a cell across, the outermost centred 4
// out along x and z: along an axis it reaches 4.25 either way, and along the diagonal its corner
// (4.25, 0.25) lies 4.5 / sqrt 2 out. The height of the direction does not count.
TEST_F(CameraRig, MeasuresHowWideTheIslandStandsAlongADirection) {
  StartLevel();
  // The direction's sign and length do not count either: (0, 0, -3) measures the same 8.5 as a
  // unit vector along z would.
  const struct {
    Vec3 across;
    float span;
  } cases[] = {{{1, 0, 0}, 8.5f}, {{0, 0, -3}, 8.5f}, {{1, 5, 1}, 9 / std::sqrt(2.0f)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("across {} {} {}", c.across.x, c.across.y, c.across.z));
    EXPECT_NEAR(limiter->IslandSpan(c.across), c.span, 1e-4f);
  }
}

TEST_F(CameraRig, FramesASmallIslandAsHighAsADesktopWindowWants) {
  limiter->SetIsland(
      {.colliders = {{{0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}}}, .fogMaxRad = 9, .width = 6});
  limiter->OnSetup({});
  zoomer->OnSetup({});
  // This makes sure that the minimum height of 7 is what decides. The expected width is then 12.44
  // / (0.85 * 1.1547), about 12.68.
  ASSERT_LT(limiter->GetIslandHeight(false), 7);
  camera->FocusOnIsland(false, 0.15f);
  EXPECT_NEAR(zoomer->Target(), 7 * 16.0f / 9 / (0.85f * 1.1547005f), 1e-3f);
}

/// The rig under a player's hands, through the game's own input path.
class CameraControls : public CameraRig {
 protected:
  CameraControls() {
    for (const char* name : {"UI/InGame/TapLeft", "UI/InGame/TapRight", "UI/InGame/ZoomIn",
                             "UI/InGame/ZoomOut", "UI/InGame/Error"}) {
      SoundLibrary::Define({.name = name});
    }
    StartLevel();
  }

  // One more frame runs after the release, because a tap is told from a hold only once the key is
  // up again. Presses of 0.1 seconds count as taps in the tests below, and those of half a second
  // as holds.
  static void Hold(KeyCode key, float seconds) {
    PostInput(KeyEvent{key, true});
    RunFor(seconds);
    PostInput(KeyEvent{key, false});
    RunFrames();
  }

  test::PostedSounds posted;
};

TEST_F(CameraControls, ATapTurnsToTheNextLatchAndAHoldJustTurns) {
  Hold(KeyCode::D, 0.1f);
  EXPECT_TRUE(seeker->IsSeeking());
  // The level starts at 45 degrees and the next latch is at 135. The ten degrees on top are part
  // of the target, so the camera also comes to rest at 145.
  EXPECT_NEAR(seeker->seeker.target, 145, 1e-3f) << "the next latch, overshot by ten degrees";
  EXPECT_THAT(posted.Take(), testing::Contains("UI/InGame/TapLeft"));
  RunFor(1.5f);
  EXPECT_FALSE(seeker->IsSeeking());
  EXPECT_NEAR(camera->Yaw(), 145, 0.5f);

  Hold(KeyCode::A, 0.5f);
  EXPECT_FALSE(seeker->IsSeeking()) << "a long press only turns";
  EXPECT_LT(camera->Yaw(), 140);
  EXPECT_THAT(posted.Take(), testing::Not(testing::Contains("UI/InGame/TapRight")));

  // With snapping suppressed, even a short tap starts no seek. The setting lives in the shared
  // profile, so it is put back afterwards.
  Profile::userSettings->suppressCameraRotateSnap = true;
  Hold(KeyCode::D, 0.1f);
  EXPECT_FALSE(seeker->IsSeeking());
  Profile::userSettings->suppressCameraRotateSnap = false;
}

TEST_F(CameraControls, AZoomTapSnapsToTheLimitAndSaysWhenItCannot) {
  Hold(KeyCode::E, 0.1f);
  EXPECT_FLOAT_EQ(zoomer->Target(), limiter->OrthoWidthMin());
  EXPECT_THAT(posted.Take(), testing::Contains("UI/InGame/ZoomIn"));
  // The view has to arrive at the limit first. Only then does a second tap have nowhere to go and
  // answer with the error sound.
  RunFor(2);
  Hold(KeyCode::E, 0.1f);
  EXPECT_THAT(posted.Take(), testing::Contains("UI/InGame/Error"));

  Hold(KeyCode::Q, 0.6f);
  EXPECT_GT(zoomer->Target(), limiter->OrthoWidthMin()) << "a held button zooms step by step";
  EXPECT_THAT(posted.Take(), testing::Not(testing::Contains("UI/InGame/ZoomOut")));
}

TEST_F(CameraControls, PansTheHeightAndDragsTurnAndCoast) {
  SetOrthoWidth(*camera, 12);
  camera->SetPosition({0, 0, 0});
  const float from = camera->Position().y;
  Hold(KeyCode::W, 0.2f);
  EXPECT_GT(camera->Position().y, from) << "the pivot climbs";

  // The multiplier is in degrees per screen width. Five moves of 400 of the 1600 pixels turn the
  // camera by 5 * 0.25 = 1.25 degrees.
  dragger->rotationMultiplier = 1;
  const float yaw = camera->Yaw();
  controller->OnDragStart(PointerButton::Left);
  for (int i = 0; i < 5; ++i) {
    // A frame runs before each move, so the drag is spread over time and the release has a speed
    // to work from.
    RunFrames();
    controller->OnDrag(PointerButton::Left, {400, 0});  // a quarter of the screen a frame
  }
  EXPECT_TRUE(controller->IsDragging());
  EXPECT_NEAR(camera->Yaw(), yaw + 5 * 0.25f * dragger->rotationMultiplier, 1e-3f);
  controller->OnDragEnd(PointerButton::Left);
  EXPECT_FALSE(controller->IsDragging());
  EXPECT_EQ(spinner->Velocity(), 0) << "with one degree a screen the flick is too slow";
  RunFrames();
  EXPECT_FALSE(spinner->IsSpinning());

  // With a full turn per screen width, each move is 90 degrees in one frame. Let go at that speed,
  // the camera keeps spinning, but no faster than the release limit.
  dragger->rotationMultiplier = 360;
  controller->OnDragStart(PointerButton::Left);
  for (int i = 0; i < 5; ++i) {
    RunFrames();
    controller->OnDrag(PointerButton::Left, {400, 0});
  }
  controller->OnDragEnd(PointerButton::Left);
  EXPECT_TRUE(spinner->IsSpinning());
  EXPECT_LE(spinner->Velocity(), dragger->dragReleaseSpeedLimit);

  controller->OnButtonDown(PointerButton::Left, {});
  EXPECT_FALSE(spinner->IsSpinning()) << "a press stops the spin";
}

TEST(CameraDeadzones, WidenAsTheOtherAxisLeavesItsOwn) {
  // With the other axis at rest the dead zone ends somewhere between 0.1 and 0.2, and with it at
  // full tilt between 0.27 and 0.3. This keeps a slightly crooked push on one axis from moving the
  // other. Full deflection keeps its size and sign, as the last line shows.
  EXPECT_EQ(CameraController::AddDeadzone(0.1f, CameraController::ComputeDeadzone(0)), 0);
  EXPECT_GT(CameraController::AddDeadzone(0.2f, CameraController::ComputeDeadzone(0)), 0);
  EXPECT_EQ(CameraController::AddDeadzone(0.27f, CameraController::ComputeDeadzone(1)), 0);
  EXPECT_GT(CameraController::AddDeadzone(0.3f, CameraController::ComputeDeadzone(1)), 0);
  EXPECT_FLOAT_EQ(CameraController::AddDeadzone(-1, 0.15f), -1);
}

/// A level's set-up hands the camera the island that the game built, and the camera measures it.
class CameraOnABuiltIsland : public CameraRig {
 protected:
  // The kit of modules has to be loaded before a trial can build an island from it.
  CameraOnABuiltIsland() { Scenes::Load("Modules"); }
};

TEST_F(CameraOnABuiltIsland, MeasuresTheIslandAtTheLevelsSetUpAndKeepsItOnScreen) {
  lab::IslandTrial trial({.seed = 5, .size = {8, 3, 8}, .minimumBeach = 5, .coinTarget = 8});
  trial.Run();
  const Ref<Island> island = trial.island();
  ASSERT_TRUE(island);
  // The coins are compared with the roofs further down, so an island without houses would make
  // that comparison meaningless.
  ASSERT_FALSE(island->village->houses.empty());
  for (LevelHooks::ISetupIsland* hook : std::initializer_list<LevelHooks::ISetupIsland*>{
           &*camera, &*zoomer, &*spinner, &*shaker, &*limiter}) {
    // This time the hooks receive a real island, so the limiter measures its shape, width and fog
    // by itself.
    hook->OnSetup(island);
  }

  const float height = limiter->GetIslandHeight(false);
  ASSERT_TRUE(std::isfinite(height));
  EXPECT_GT(height, 1) << "a three-layer island stands above the sea";
  EXPECT_GT(limiter->GetIslandHeight(true), height) << "the coins hang above the roofs";
  EXPECT_FLOAT_EQ(limiter->IslandWidth(), 8);
  EXPECT_FLOAT_EQ(limiter->LevelWidth(), 2 * island->fog->maxRad());
  EXPECT_GT(limiter->LevelWidth(), 8);
  float vMin = 0;
  float vMax = 0;
  limiter->GetIslandHeight(false, vMin, vMax);
  EXPECT_NEAR(camera->Position().y, Lerp(vMin, vMax, 0.6f), 1e-4f)
      << "the pivot starts up the hill";
  EXPECT_GT(camera->Position().y, 0);

  // Panned far above the island, the view comes back to it.
  camera->SetPosition({0, 40, 0});
  RunFrames();
  EXPECT_LT(camera->Position().y, 40);
  EXPECT_NEAR(camera->Position().y, limiter->ClampHeight(40, camera->OrthoHeight()), 1e-4f);

  // The end of the level frames the whole island at its middle.
  camera->FocusOnIsland(true, 0.1f);
  EXPECT_TRUE(camera->LockPanY());
  // Coins raise the top and leave the bottom as it is, so the full height is added to vMin and the
  // target is halfway between the two.
  EXPECT_NEAR(camera->targetPanY,
              (vMin + std::max(vMax, vMin + limiter->GetIslandHeight(true))) / 2, 1e-4f);
  EXPECT_GT(zoomer->Target(), limiter->OrthoWidthMin());
}

using CameraInTheLevel = test::EngineTest;

TEST_F(CameraInTheLevel, TheBehavioursWaitWhileTheLevelIsPaused) {
  Profile::GameInit();
  Scenes::Load("IslandGameplay");
  RunFrames();
  const Ref<IslandGameplayManager> manager = FindFirst<IslandGameplayManager>(Inactive::Include);
  ASSERT_TRUE(manager && manager->levelPauser);
  const auto behaviours = manager->levelCamera->GetComponents<LevelCameraComponent>();
  // An empty or short list would let the loops below pass without testing much.
  ASSERT_GE(behaviours.size(), 5u);
  for (const Ref<LevelCameraComponent>& behaviour : behaviours) {
    EXPECT_EQ(behaviour->pauser, manager->levelPauser);
    EXPECT_TRUE(behaviour->CanUpdate());
  }
  manager->levelPauser->SetPause(true, false);
  for (const Ref<LevelCameraComponent>& behaviour : behaviours) {
    // During a pause a behaviour may update exactly when it is marked to ignore the pause. After
    // the pause all of them may again.
    EXPECT_EQ(behaviour->CanUpdate(), behaviour->ignorePause);
  }
  EXPECT_TRUE(manager->levelCamera->GetComponent<CameraZoomer>()->CanUpdate())
      << "the wheel zooms while paused, as the pan and the turn do, and not on the unpause";
  RunFrames();
  manager->levelPauser->SetPause(false, false);
  for (const Ref<LevelCameraComponent>& behaviour : behaviours) EXPECT_TRUE(behaviour->CanUpdate());
}

}  // namespace
}  // namespace skerwind
