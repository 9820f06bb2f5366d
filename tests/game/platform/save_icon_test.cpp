#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/core/scene_object.h"
#include "game/platform/events/platform_events.h"
#include "game/platform/glue/save_icon_display.h"
#include "support/canvas_test.h"

namespace skerwind {
namespace {

struct SaveIconTest : test::CanvasTest {
  SaveIconTest() {
    display = Spawn("extends: SaveIcon")->GetComponentInChildren<SaveIconDisplay>();
    RunFrames();
    icon = display->saveIcon;
  }

  bool Up() const { return icon->sceneObject->IsActiveSelf(); }
  float Alpha() const { return icon->GetColor().a; }

  Ref<SaveIconDisplay> display;
  Ref<Graphic> icon;
};

TEST_F(SaveIconTest, WithNoSaveGoingOnItStartsHidden) { EXPECT_FALSE(Up()); }

// A save that starts and ends in one frame still shows the icon for a second and a half, and it
// fades over the half second after; a failed save fades the same way.
TEST_F(SaveIconTest, ASaveThatEndsAtOnceStaysUpItsMinimumAndThenFades) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    PlatformEvents::SaveLocalStarted();
    if (fails) {
      PlatformEvents::SaveLoadFail(true);
    } else {
      PlatformEvents::SaveLocalComplete();
    }
    RunFor(0.3f);
    EXPECT_TRUE(Up());
    EXPECT_EQ(Alpha(), 1) << "fully in after a quarter second";
    RunFor(1.1f);
    EXPECT_EQ(Alpha(), 1);
    RunFor(0.35f);
    EXPECT_TRUE(Up());
    EXPECT_NEAR(Alpha(), 0.5f, 0.1f);
    RunFor(0.3f);
    EXPECT_FALSE(Up());
  }
}

// Each turn is exactly a twelfth, whatever the frames, and a long frame turns it at most five
// degrees: 30 x (1/30) / 0.2.
TEST_F(SaveIconTest, TheHandTurnsByTwelfthsAndALongFrameCountsForAThirtiethAtMost) {
  PlatformEvents::SaveLocalStarted();
  const Ref<Transform> hand = icon->transform;
  EXPECT_NEAR(hand->Euler().z, SaveIconRotate::kStepDegrees, 0.01f) << "it starts a step on";
  RunFrames();
  EXPECT_NEAR(hand->Euler().z, 30 - 5, 0.01f);
  RunFrames(1, 0.1f);
  EXPECT_NEAR(hand->Euler().z, 30 - 5 - 5, 0.01f);
  // The rest of the turn, the rest and a whole turn more.
  RunFor(1.2f);
  EXPECT_NEAR(hand->Euler().z, 360 - 30, 0.5f);
}

// The hand turns about the middle of the face, so the icon stays in its corner of the screen
// through a whole turn instead of swinging about the corner and out of sight.
TEST_F(SaveIconTest, TheIconTurnsInPlaceInsideTheScreen) {
  PlatformEvents::SaveLocalStarted();
  RunFrames();
  const Ref<engine::RectTransform> rect = icon->GetComponent<engine::RectTransform>();
  const engine::Vec2 centre = rect->BoundsIn(nullptr).Center();
  EXPECT_GT(centre.x, 1280 - 60);
  EXPECT_LT(centre.y, 60);
  for (int frame = 0; frame < 75; ++frame) {
    RunFrames();
    const engine::Rect bounds = rect->BoundsIn(nullptr);
    ASSERT_NEAR(bounds.Center().x, centre.x, 0.5f) << "frame " << frame;
    ASSERT_NEAR(bounds.Center().y, centre.y, 0.5f) << "frame " << frame;
    ASSERT_GE(bounds.x, 0);
    ASSERT_GE(bounds.y, 0);
    ASSERT_LE(bounds.Max().x, 1280);
    ASSERT_LE(bounds.Max().y, 720);
  }
}

}  // namespace
}  // namespace skerwind
