/*
 * Shows one scene with a sliding, a fading, an instantly switching and a pulsing object, then
 * checks how visibility changes run over time. SetVisible takes the wanted state and whether to
 * snap to it; without a snap the animated kinds move Alpha frame by frame, and the object is
 * switched off once a hide has finished. The tests therefore watch the alpha, the object's active
 * flag and its input flags separately, as they change at different moments.
 */
#include "engine/canvas/canvas_group.h"
#include "game/input/menus/ui_interactable.h"
#include "game/uikit/visibility/simple_bouncer.h"
#include "game/uikit/visibility/ui_visibility_animated.h"
#include "game/uikit/visibility/ui_visibility_instant.h"
#include "support/canvas_test.h"

namespace skerwind {
namespace {

constexpr auto kPanels = R"([
  {name: Slide, components: {Image: , CanvasGroup: , UIInteractable: , UIVisibilityPivot: }},
  {name: Fade, components: {Image: , CanvasGroup: , UIVisibilityScaleFade: }},
  {name: Switch, components: {UIVisibilityInstant: }},
  {name: Pulse, scale: 2, components: {SimpleBouncer: {period: 1, profile: [[0, 0], [0.5, 1], [1, 0]]}}}])";

struct VisibilityTest : test::CanvasTest {
  VisibilityTest() { Show(kPanels); }

  /// How long the value takes to get there, up to a second.
  static float SecondsUntil(const IUIVisibility& visibility, float alpha) {
    // Needs an exact match, so a value that merely comes close counts as never arriving. A timeout
    // also returns 1, which callers must keep outside their tolerance: 0.35 give or take 0.07
    // does.
    for (int frame = 1; frame <= 30; ++frame) {
      RunFrames();
      if (visibility.Alpha() == alpha) return frame * kFrame;
    }
    return 1;
  }
};

TEST_F(VisibilityTest, NothingIsVisibleUntilShownAndASnappedHideSwitchesItOff) {
  const auto slide = Find<UIVisibilityPivot>("Slide");
  EXPECT_FALSE(slide->IsVisible());
  EXPECT_EQ(slide->Alpha(), 0);
  // The alpha is already 0, and an eased hide from there leaves the object on; the snapped one
  // below switches it off.
  slide->SetVisible(false, false);
  EXPECT_TRUE(slide->sceneObject->IsActiveSelf());
  slide->SetVisible(false, true);
  EXPECT_FALSE(slide->sceneObject->IsActiveSelf());
  EXPECT_EQ(Find<RectTransform>("Slide")->Pivot(), Vec2(1, 1.5f));
  slide->SetVisible(true, true);
  EXPECT_EQ(slide->Alpha(), 1);
  EXPECT_EQ(Find<RectTransform>("Slide")->Pivot(), Vec2(1, 0));
}

TEST_F(VisibilityTest, ASlideEasesInTakesInputAtOnceAndLeavesFasterAndFaster) {
  const auto slide = Find<UIVisibilityPivot>("Slide");
  const auto group = Find<CanvasGroup>("Slide");
  slide->SetVisible(false, true);
  slide->appearDelay = 0.5f;
  slide->SetVisible(true, false);
  EXPECT_TRUE(slide->sceneObject->IsActiveSelf());
  // Input is open from the call on, although the panel stays invisible for the whole delay.
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_FALSE(Find<UIInteractable>("Slide")->Disabled());
  RunFor(0.45f);
  EXPECT_EQ(slide->Alpha(), 0) << "it waits out its delay";
  // About 0.05 s of the delay is left at this point, so the easing itself takes roughly 0.3 s.
  EXPECT_NEAR(SecondsUntil(*slide, 1), 0.35f, 0.07f);

  slide->SetVisible(false, false);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_TRUE(Find<UIInteractable>("Slide")->Disabled());
  // The appear delay does not apply to leaving, as 0.5 s of waiting would by itself break this
  // limit.
  EXPECT_NEAR(SecondsUntil(*slide, 0), 0.13f, 0.04f);
  EXPECT_FALSE(slide->sceneObject->IsActiveSelf());
}

TEST_F(VisibilityTest, TurningBackHalfWayDecidesWhetherTheObjectEndsOff) {
  const auto fade = Find<UIVisibilityScaleFade>("Fade");
  fade->SetVisible(true, false);
  RunFrames(2);
  fade->SetVisible(false, false);
  RunFrames();
  // The hide is still under way here; once turned back, it must not switch the object off at its
  // end.
  fade->SetVisible(true, false);
  RunFor(0.5f);
  EXPECT_TRUE(fade->sceneObject->IsActiveSelf());
  EXPECT_EQ(fade->Alpha(), 1);
  EXPECT_EQ(Find<CanvasGroup>("Fade")->alpha, 1);

  fade->SetVisible(false, false);
  RunFrames(2);
  // The scale follows the alpha from 0.9 to 1, so half faded gives 0.95, and z is left alone.
  EXPECT_NEAR(Find<RectTransform>("Fade")->LocalScale().x, 0.9f + 0.1f * fade->Alpha(), 1e-5f);
  EXPECT_EQ(Find<RectTransform>("Fade")->LocalScale().z, 1);
  RunFor(0.5f);
  EXPECT_FALSE(fade->sceneObject->IsActiveSelf());
}

TEST_F(VisibilityTest, AnInstantSwitchIsAllOrNothing) {
  const auto instant = Find<UIVisibilityInstant>("Switch");
  EXPECT_EQ(instant->Alpha(), 1);
  // No snap is asked for, yet the change is complete before a frame runs.
  instant->SetVisible(false, false);
  EXPECT_EQ(instant->Alpha(), 0);
  EXPECT_FALSE(instant->sceneObject->IsActiveSelf());
}

TEST_F(VisibilityTest, ABouncerPulsesByItsCurveAndPutsTheScaleBack) {
  const auto bouncer = Find<SimpleBouncer>("Pulse");
  RunFor(0.5f);
  // Half a period in, the curve is at its peak of 1, which adds a tenth to the scale of 2.
  // Stopping restores exactly 2 without waiting for a frame.
  EXPECT_NEAR(bouncer->transform->LocalScale().x, 2.2f, 0.02f);
  bouncer->SetBounce(false);
  EXPECT_EQ(bouncer->transform->LocalScale(), Vec3(2));
  EXPECT_FALSE(bouncer->Bounce());
}

}  // namespace
}  // namespace skerwind
