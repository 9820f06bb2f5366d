/*
 * Exercises four small HUD pieces spawned from their templates: the viewfinder that glides to the
 * topmost rectangle pushed, the replenish bars over a house, the icon that pops out of a squad,
 * and the pause button for touch play. Every fixture builds its own scene, and the tests stand in
 * for the game by calling lifecycle methods and event callbacks themselves, then running frames.
 * Where a value moves by a fraction of its gap per frame, the step is fixed so that the result can
 * be worked out by hand.
 */
#include "engine/canvas/canvas.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/gizmos.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/sprite.h"
#include "game/heroes/abilities/floating_icon.h"
#include "game/hud/island/island_viewfinder.h"
#include "game/hud/island/squad_replenish_ui.h"
#include "game/hud/island/touch_pause_button.h"
#include "game/platform/device/platform.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/replenish/squad_replenish_location.h"
#include "game/uikit/graphics/progress_bar.h"
#include "support/canvas_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

// The expected scales and positions hold for this frame length; another step would close a
// different share of the gap.
constexpr float kStep = 1.0f / 60;

// The viewfinder over a 1280 × 720 screen, with a left and a right half to push.

class CursorViewfinder : public test::CanvasTest {
 protected:
  // Low covers the last quarter of the width but a tenth of the height, which lets a test tell
  // whether the height is followed.
  CursorViewfinder() {
    Screen::ReportSize({1280, 720}, false);
    const Ref<SceneObject> root = Spawn(R"({extends: Viewfinder, children: [
        {name: Left, rect: {anchorMin: [0, 0], anchorMax: [0.5, 1], size: 0}},
        {name: Right, rect: {anchorMin: [0.5, 0], anchorMax: [1, 1], size: 0}},
        {name: Low, rect: {anchorMin: [0.75, 0], anchorMax: [1, 0.1], size: 0}}]})");
    finder = root->GetComponent<IslandViewfinder>();
    left = Part("Left");
    right = Part("Right");
    low = Part("Low");
    // Lays the rectangles out before the viewfinder wakes and the tests start pushing them.
    Canvas::UpdateAll();
    finder->OnAwake({});
  }

  Ref<RectTransform> Part(const std::string& name) const {
    return finder->transform->Find(name)->sceneObject->GetComponent<RectTransform>();
  }
  // Both anchors in one vector, as fractions of the screen: x and y are the lower left corner, z
  // and w the upper right. The left half is (0, 0, 0.5, 1).
  Vec4 View() const {
    const Ref<RectTransform> view = finder->viewTransform;
    return {view->AnchorMin(), view->AnchorMax()};
  }
  void Settle() { RunFrames(90); }

  Ref<IslandViewfinder> finder;
  Ref<RectTransform> left, right, low;
};

TEST_F(CursorViewfinder, GlidesToTheLastRectanglePushedAndBackWhenItGoes) {
  EXPECT_EQ(View(), Vec4(0, 0, 1, 1)) << "the default, the whole screen";
  finder->Push(left);
  EXPECT_TRUE(finder->IsAnimating());
  EXPECT_EQ(finder->Alpha(), 0);
  RunFrames(3);
  // The right edge travels from 1 to 0.5, so a value strictly between the two shows a glide and
  // not a jump.
  EXPECT_GT(View().z, 0.5f) << "on its way";
  EXPECT_LT(View().z, 1);
  Settle();
  EXPECT_FALSE(finder->IsAnimating());
  EXPECT_NEAR(Distance(View(), Vec4(0, 0, 0.5f, 1)), 0, 1e-4f);

  finder->Remove(left);
  EXPECT_TRUE(finder->IsAnimating());
  Settle();
  EXPECT_NEAR(Distance(View(), Vec4(0, 0, 1, 1)), 0, 1e-4f) << "back to the default";
}

TEST_F(CursorViewfinder, OnlyAChangeOfTheTopRectangleMovesTheView) {
  finder->Push(left);
  finder->Push(left);
  EXPECT_EQ(finder->Targets().size(), 1u) << "pushed twice, it is there once";
  finder->Push(right);
  Settle();
  // Left now lies below right in the stack. Taking it out leaves the top as it was, so no glide
  // may begin.
  finder->Remove(left);
  EXPECT_EQ(finder->currentTarget(), right);
  EXPECT_FALSE(finder->IsAnimating()) << "B stays on top, so nothing starts";

  // Only the width counts: a short rectangle frames the full height.
  finder->Push(low);
  Settle();
  // The rectangle spans 0 to 0.1 in height, yet the view spans 0 to 1; just the horizontal anchors
  // are taken over.
  EXPECT_NEAR(Distance(View(), Vec4(0.75f, 0, 1, 1)), 0, 1e-4f);

  finder->OnWipe({});
  EXPECT_EQ(finder->currentTarget(), finder->defaultTransform);
  // No frame runs between the wipe and this check, unlike Remove, which glides back.
  EXPECT_EQ(View(), Vec4(0, 0, 1, 1)) << "a wipe puts the default back at once";
}

// A developer's sketch of the view: its outline, 0.1 beyond the near plane of the camera.
TEST_F(CursorViewfinder, ADevelopersSketchOutlinesTheViewJustBeyondTheNearPlane) {
  const Ref<Camera> camera = SceneObject::Create("Sketching")->AddComponent<Camera>();
  // The same size as the screen reported in the fixture, so viewport fractions can be compared
  // with the anchors.
  camera->SetPixelArea(Rect(0, 0, 1280, 720));
  finder->Push(left);
  Settle();
  const std::vector<Vec3> ends = Gizmos::Collect(camera, finder->sceneObject).Lines().positions;
  // Positions come in pairs, two ends to a line, so a rectangle has eight.
  ASSERT_EQ(ends.size(), 8u) << "four sides";
  const Vec2 corners[] = {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Vec3 at = camera->WorldToViewportPoint(ends[2 * i]);
    EXPECT_NEAR(Distance(Vec2(at), corners[i]), 0, 1e-3f);
    EXPECT_NEAR(at.z, camera->nearClip + 0.1f, 1e-4f);
    // The end of one side must be the start of the next. For the last side, i = 3, the index (6 +
    // 2) % 8 wraps to 0, the very first point.
    EXPECT_NEAR(Distance(ends[2 * i + 1], ends[(2 * i + 2) % 8]), 0, 1e-4f) << "a closed loop";
  }
}

// The replenish bars over a house whose squad has eight soldiers.

class CursorReplenish : public test::CanvasTest {
 protected:
  CursorReplenish() {
    const Ref<SceneObject> house = Spawn(R"({name: House, components: {SquadReplenishLocation: },
        children: [{name: Replenish, extends: ReplenishDisplay,
                    components: {SquadReplenishUI: {location: /}}}]})");
    location = house->GetComponent<SquadReplenishLocation>();
    display = house->GetComponentInChildren<SquadReplenishUI>();
    squad = Make<EnglishSquad>();
    // The divisor of both bars: one soldier inside fills 1/8.
    squad->maxCount = 8;
    location->currentSquad = squad;
    display->OnIslandEnter({}).Finish();
    RunFrames(1, kStep);
  }

  // The list has to grow before the callback fires, because the bar is computed from the number of
  // agents at that moment. An empty reference is enough, as it is the count that matters.
  void Enter() {
    location->agents.emplace_back();
    location->onAgentEntered();
  }
  float Scale() const { return display->scaler->LocalScale().y; }

  Ref<SquadReplenishLocation> location;
  Ref<SquadReplenishUI> display;
  Ref<EnglishSquad> squad;
};

TEST_F(CursorReplenish, PopsUpAtTheFirstSoldierAndCountsHealsAsTotals) {
  EXPECT_FALSE(display->visibility->sceneObject->IsActiveSelf());
  Enter();
  EXPECT_TRUE(display->visibility->sceneObject->IsActiveSelf());
  EXPECT_FLOAT_EQ(display->startUnitsProgress->ratio(), 1.0f / 8);
  EXPECT_FLOAT_EQ(display->healedUnitsProgress->ratio(), 0);
  location->onAgentHealed(3);
  EXPECT_FLOAT_EQ(display->healedUnitsProgress->ratio(), 3.0f / 8);
  location->onAgentHealed(2);
  // Had the reports been added up, the bar would now stand at 5/8.
  EXPECT_FLOAT_EQ(display->healedUnitsProgress->ratio(), 2.0f / 8) << "a report is a total";
  Enter();
  EXPECT_FLOAT_EQ(display->startUnitsProgress->ratio(), 2.0f / 8);

  // At 1/60 s a frame the pop-up closes 15/60 of the gap: 0.25 in the frame of the first soldier,
  // 0.4375 in the next.
  EXPECT_NEAR(Scale(), 0.25f, 1e-5f);
  RunFrames(1, kStep);
  // A quarter of what is left: 0.25 + 0.25 × 0.75 = 0.4375.
  EXPECT_NEAR(Scale(), 0.4375f, 1e-5f);
  RunFrames(30, kStep);
  // After 32 such steps a gap of about 0.0001 would remain, so reaching exactly 1 takes a final
  // snap.
  EXPECT_EQ(Scale(), 1) << "it lands exactly";

  location->onSquadBeginExit();
  // InUse drops with the event itself, while the object stays visible until the shrink has run its
  // course.
  EXPECT_FALSE(display->InUse());
  RunFrames(60, kStep);
  EXPECT_EQ(Scale(), 0);
  EXPECT_FALSE(display->visibility->sceneObject->IsActiveSelf()) << "hidden once shrunk";
}

TEST_F(CursorReplenish, ASoldierDuringTheShrinkReopensItAndTheWipeHidesIt) {
  Enter();
  RunFrames(30, kStep);
  location->onSquadBeginExit();
  RunFrames(3, kStep);
  const float shrinking = Scale();
  EXPECT_LT(shrinking, 1);
  Enter();
  RunFrames(3, kStep);
  // If the shrink kept running beside the new pop-up, the two would pull the scale in opposite
  // directions.
  EXPECT_GT(Scale(), shrinking) << "the shrink was stopped";
  EXPECT_TRUE(display->InUse());
  // The wipe is run to its end here with no frames in between, so the display must vanish without
  // the shrink.
  display->OnIslandWipe({}).Finish();
  EXPECT_EQ(Scale(), 0);
  EXPECT_FALSE(display->visibility->sceneObject->IsActiveSelf());
  EXPECT_FALSE(display->InUse());
}

// The ability icon that pops out of a squad.

class CursorFloatingIcon : public test::CanvasTest {
 protected:
  CursorFloatingIcon() {
    icon = Spawn("{extends: FloatingIcon}")->GetComponent<FloatingIcon>();
    target = SceneObject::Create("Hero")->transform;
  }

  test::PostedSounds sounds;
  Ref<FloatingIcon> icon;
  Ref<Transform> target;
};

TEST_F(CursorFloatingIcon, FollowsClosingAThirdOfTheGapEachFrame) {
  icon->sceneObject->SetActive(true);
  target->SetPosition({3, 0, 0});
  icon->Setup({}, target);
  // Setup puts the icon right on its target, so it does not glide in from wherever it was last
  // used.
  EXPECT_EQ(icon->transform->Position(), Vec3(3, 0, 0)) << "it starts there";
  target->SetPosition({6, 0, 0});
  RunFrames(1, kStep);
  // The gap is 6 - 3 = 3 and a third of it is closed in the frame: 3 + 1 = 4.
  EXPECT_NEAR(icon->transform->Position().x, 4, 1e-4f);

  icon->Close();
  EXPECT_FALSE(icon->FollowTransform()) << "a closed icon forgets what it followed";
  // The icon is switched on again before its next use, this time with no target.
  icon->sceneObject->SetActive(true);
  icon->Setup({}, {});
  icon->transform->SetPosition({1, 2, 3});
  RunFrames(5, kStep);
  EXPECT_EQ(icon->transform->Position(), Vec3(1, 2, 3)) << "without a target it stays put";
}

TEST_F(CursorFloatingIcon, ItsClipPopsWithASoundAndSwitchesItOffAtTheEnd) {
  icon->sceneObject->SetActive(true);
  icon->Setup({}, target);
  // Drops whatever was posted so far, so the pop found below belongs to the running clip.
  sounds.Take();
  RunFor(0.3f);
  EXPECT_THAT(sounds.Take(), testing::Contains("Sfx/Ability/PopOut"));
  EXPECT_TRUE(icon->sceneObject->IsActiveSelf());
  // Brings the total to 1.5 seconds, past the end of the clip.
  RunFor(1.2f);
  EXPECT_FALSE(icon->sceneObject->IsActiveSelf()) << "the clip's end frees it";
}

// The pause button of touch play, on a desktop.

class CursorTouchPause : public test::CanvasTest {
 protected:
  CursorTouchPause() { Profile::GameInit(); }
};

TEST_F(CursorTouchPause, ShowsOnADesktopOnlyWhileTouchIsChosen) {
  // The expectations hold for a device without a touchscreen, so the test stops at once on one
  // that has it.
  ASSERT_FALSE(Platform::Is(EPlatform::Touchscreen));
  const Ref<SceneObject> pause = Spawn("{extends: TouchPause}");
  // The search includes inactive objects, since the button may be switched off while it is hidden.
  const Ref<TouchPauseButtonVisibility> visibility =
      pause->GetComponentInChildren<TouchPauseButtonVisibility>(Inactive::Include);
  visibility->OnGameAwake();
  EXPECT_FALSE(visibility->sceneObject->IsActiveSelf());
  Profile::userSettings->SetCursorBehaviour(UserSettings::CursorBehaviour::Touch);
  // The setting is followed by ProcessUpdate before the button is checked, here and after the
  // switch back.
  Profile::userSettings->ProcessUpdate(false);
  EXPECT_TRUE(visibility->sceneObject->IsActiveSelf());
  Profile::userSettings->SetCursorBehaviour(UserSettings::CursorBehaviour::TwoButton);
  Profile::userSettings->ProcessUpdate(false);
  EXPECT_FALSE(visibility->sceneObject->IsActiveSelf());
}

}  // namespace
}  // namespace skerwind
