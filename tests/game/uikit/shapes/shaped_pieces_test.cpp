/*
 * Builds small scenes from text, feeds states, clicks, ratios and sizes into a polygon button, a
 * progress bar, a loading spinner and prerendered panels, and reads the outcome from transforms,
 * fill amounts, posted sounds and textures. Checks placed right after a call see its immediate
 * kick, while checks after RunFor or RunFrames see where the easing has got to, so adding or
 * dropping a frame between them changes what is tested. The panel tests also lean on static state:
 * one shared camera and a pool of temporary textures.
 */
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/graphics/raw_image.h"
#include "engine/gfx/render_texture.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_interactable.h"
#include "game/render/canvas/distance_field_settings.h"
#include "game/uikit/animators/polygon_animator.h"
#include "game/uikit/graphics/polygon_mask.h"
#include "game/uikit/graphics/progress_bar.h"
#include "game/uikit/widgets/loading_spinner.h"
#include "game/uikit/widgets/prerendered_ui_element.h"
#include "support/canvas_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

struct PolygonButtonTest : test::CanvasTest {
  PolygonButtonTest() {
    Make<InputHelpers>();
    Show("[{name: Button, extends: PolygonButton, rect: {pos: [640, 360]}}]");
    animator = Find<PolygonAnimator>("Button");
    plate = Find<Transform>("Plate");
    focus = Find<Transform>("Focus");
  }

  float Lift() const { return plate->LocalScale().z; }
  // Calls the animator's handler directly instead of moving a pointer, then runs a full second so
  // that the easing has settled before anything is measured.
  void Enter(UIInteractable::State state) {
    animator->Clickable_onStateChanged(state);
    RunFor(1);
  }

  Ref<PolygonAnimator> animator;
  Ref<Transform> plate, focus;
};

TEST_F(PolygonButtonTest, RestsFlatWithItsOutlineHiddenAndLiftsByItsStates) {
  RunFor(1);
  EXPECT_EQ(plate->LocalScale(), Vec3(1));
  EXPECT_FALSE(focus->sceneObject->IsActiveSelf());

  using enum UIInteractable::State;
  const Ref<Transform> label = Find<Transform>("Label");
  // Taken before any state is entered, because the label heights below are offsets from it: 3 up
  // on hover, 2 down while pressed.
  const float rest = label->LocalPosition().y;
  Enter(Hover);
  EXPECT_NEAR(Lift(), 1.2f, 1e-3f);
  EXPECT_NEAR(label->LocalPosition().y - rest, 3, 1e-2f);
  Enter(PointerButtonDown);
  EXPECT_NEAR(Lift(), 1.1f, 1e-3f);
  EXPECT_NEAR(label->LocalPosition().y - rest, -2, 1e-2f);

  // Disabled: hover adds nothing, and the rest counts 0.4 over a floor of 0.7.
  Find<UIClickable>("Button")->SetDisabled(true);
  Enter(Hover);
  EXPECT_NEAR(Lift(), 0.7f, 1e-3f);
  animator->Clickable_onSelectedChanged(true);
  RunFor(1);
  // The span from the floor to the full height is 1 - 0.7 = 0.3, and 0.4 of it counts, so a
  // selected but disabled plate stands at 0.82.
  EXPECT_NEAR(Lift(), 0.7f + 0.4f * 0.3f, 1e-3f);
}

TEST_F(PolygonButtonTest, FocusOpensTheOutlineWhichSwellsAtAClickAndClosesHidden) {
  using enum UIInteractable::State;
  animator->Clickable_onStateChanged(Focus);
  RunFrames();
  EXPECT_TRUE(focus->sceneObject->IsActiveSelf());
  EXPECT_LT(focus->LocalScale().x, 1);
  RunFor(1);
  EXPECT_NEAR(focus->LocalScale().x, 1, 1e-3f);
  EXPECT_NEAR(plate->LocalPosition().y, 1, 1e-2f);

  // No frame runs between the click and the next two checks, so they see the kick itself: the
  // outline overshoots its open value of 1, and the plate drops two units from its focused height
  // of 1 to -1.
  Find<UIClickable>("Button")->onClick();
  EXPECT_NEAR(animator->FocusLerp(), 1.1f, 1e-6f);
  EXPECT_NEAR(plate->LocalPosition().y, -1, 1e-6f);
  RunFor(1);
  EXPECT_NEAR(animator->FocusLerp(), 1, 1e-3f);

  Enter(None);
  EXPECT_FALSE(focus->sceneObject->IsActiveSelf());
  EXPECT_NEAR(plate->LocalPosition().y, 0, 1e-2f);
}

TEST_F(PolygonButtonTest, AClosedOutlineShrinksEachEdgeTenUnitsAndNeverBecomesInfinite) {
  // The plate is 320 by 84 about its centre: its lower left corner is (-160, -42).
  const Vec3 closed = focus->LocalScale();
  // With a corner at c the closed scale is c / (c - 10): -160 / -170 is about 0.94 across and -42
  // / -52 about 0.81 up, so the shorter side shrinks by the larger share.
  EXPECT_NEAR(closed.x, 160.0f / 170, 1e-5f);
  EXPECT_NEAR(closed.y, 42.0f / 52, 1e-5f);
  // A corner ten units from the pivot would divide by zero; it counts as closed to a point.
  Find<RectTransform>("Focus")->SetPivot({-0.1f, 0.5f});
  // At a width of 100 a pivot of -0.1 puts the left edge at +10, where c - 10 is zero.
  Find<RectTransform>("Focus")->SetSizeDelta({100, 84});
  animator->OnRectChanged();
  EXPECT_TRUE(std::isfinite(focus->LocalScale().x));
}

TEST_F(PolygonButtonTest, AFlashSwellsThePlateAndAnUnknownStateIsOnlyLogged) {
  animator->Flash();
  // The flash is at its peak before any frame: the plate gains half its height but only a
  // twentieth of its width.
  EXPECT_NEAR(Lift(), 1.5f, 1e-6f);
  EXPECT_NEAR(plate->LocalScale().x, 1.05f, 1e-6f);
  RunFor(1.5f);
  EXPECT_NEAR(Lift(), 1, 1e-3f);

  // A value the animator does not know costs one logged error and leaves it in its none state
  // instead of throwing.
  animator->Clickable_onStateChanged(static_cast<UIInteractable::State>(9));
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_TRUE(animator->none()->IsActive());
}

TEST_F(PolygonButtonTest, AFailedClickKnocksThePlateDown) {
  Find<UIClickable>("Button")->onClickFailed();
  EXPECT_NEAR(plate->LocalPosition().y, -2, 1e-6f);
  RunFor(1);
  EXPECT_NEAR(plate->LocalPosition().y, 0, 1e-2f);
  // Made outside the button scene, the animator logs one error on creation, and pushing it throws
  // instead of being ignored.
  const Ref<PolygonAnimator> bare = Make<PolygonAnimator>();
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_THROW(bare->Push({1, 0}), std::logic_error);
}

using ShapedPiecesTest = test::CanvasTest;

TEST_F(ShapedPiecesTest, AProgressBarEasesOnRealTimeOrJumpsWithoutAnExponent) {
  Show("[{name: Bar, extends: ProgressBar}]");
  const auto bar = Find<ProgressBar>("Bar");
  const auto fill = Find<CanvasImage>("Fill");
  EXPECT_EQ(fill->GetSprite(), ProgressBar::GetOrCreateProcSprite());
  EXPECT_TRUE(bar->IsEnabled());
  bar->ratio(1);
  // Setting the ratio only moves the target; the fill follows when frames run.
  EXPECT_EQ(fill->FillAmount(), 0);
  RunFrames(1, 0.1f);
  // One frame of 0.1 s covers 0.6 of the gap from 0 to 1, a rate of 6 per second.
  EXPECT_NEAR(fill->FillAmount(), 0.6f, 1e-5f);
  // A frame longer than 1 / exponent lands on the target, and never beyond.
  RunFrames(1, 0.5f);
  // At that rate half a second would cover three times the remaining 0.4; the step is capped at
  // the whole gap, so the match is exact.
  EXPECT_EQ(fill->FillAmount(), 1);
  bar->ResetRatio(0.25f);
  EXPECT_EQ(fill->FillAmount(), 0.25f);

  bar->exponent = 0;
  // A changed exponent is applied through Init. At zero it disables the component, so no frame is
  // needed and a new ratio goes straight to the fill.
  bar->Init();
  EXPECT_FALSE(bar->IsEnabled());
  bar->ratio(0.75f);
  EXPECT_EQ(fill->FillAmount(), 0.75f);
  // Turning easing on again shows the target at once before it eases any further.
  fill->SetFillAmount(0.1f);
  bar->exponent = 6;
  bar->Init();
  EXPECT_TRUE(bar->IsEnabled());
  EXPECT_EQ(fill->FillAmount(), 0.75f);
}

TEST_F(ShapedPiecesTest, ASpinnerTicksOncePerBeatAndStepsAtMostATenthOfASecond) {
  test::PostedSounds sounds;
  Show("[{name: Spinner, extends: LoadingSpinner}]");
  const auto spinner = Find<LoadingSpinner>("Spinner");
  ASSERT_EQ(spinner->dots.size(), 5u);
  EXPECT_EQ(spinner->scale0, 1);
  EXPECT_EQ(spinner->scale1, 1.6f);
  spinner->time = 0;
  // Drops whatever was posted while the spinner came up, so that only the next second's ticks are
  // counted.
  sounds.Take();
  RunFrames(30, 1.0f / 30);
  EXPECT_EQ(sounds.Take().size(), 4u);
  const float before = spinner->time;
  RunFrames(1, 0.5f);
  // The time is counted in beats, four to the second: a frame of 0.5 s is cut to 0.1 s and adds
  // 0.4 beats, not 2.
  EXPECT_NEAR(spinner->time - before, 0.4f, 1e-5f);

  // Each dot runs one beat behind the one before it.
  // Dot 1 stands at the curve's peak, 0.7 beats in, after the next frame's step.
  spinner->time = 1.7f - LoadingSpinner::kBeatsPerSecond / 30;
  RunFrames(1, 1.0f / 30);
  const auto dot = [&](int i) { return spinner->dots[i]; };
  // The frame brings the time to 1.7, so dot 1 is at 1.7 - 1 = 0.7 beats and has the full scale1
  // of 1.6, while dot 3, two beats behind it, is down at 0.3.
  EXPECT_NEAR(dot(1)->fraction(), 0.62f, 1e-4f);
  EXPECT_NEAR(dot(1)->transform->LocalScale().z, 1.6f, 1e-4f);
  EXPECT_NEAR(dot(3)->fraction(), 0.3f, 1e-4f);
}

struct PrerenderTest : test::CanvasTest {
  Ref<PrerenderedUIElement> Panel() { return Find<PrerenderedUIElement>("Panel"); }
};

TEST_F(PrerenderTest, APanelIsPicturedOnceAndItsGraphicFrozenWithChildrenAsTheyWere) {
  Show(
      "[{name: Panel, extends: PrerenderedPanel, rect: {pos: [300, 300]}, children: [{name: "
      "Off, active: false, rect: [10, 10]}]}]");
  RunFrames();
  const auto panel = Panel();
  ASSERT_TRUE(panel->texture());
  EXPECT_EQ(panel->texture()->Size(), Vec2Int(420, 260));
  // As the first child the picture is drawn before its siblings and so lies behind them.
  EXPECT_EQ(panel->picture()->transform->SiblingIndex(), 0);
  EXPECT_EQ(panel->picture()->GetTexture(), panel->texture());
  EXPECT_FALSE(panel->GetComponent<Graphic>()->IsEnabled());
  // Off was inactive in the scene and Weave was not; taking the picture must leave both as they
  // were.
  EXPECT_FALSE(Find<Transform>("Off")->sceneObject->IsActiveSelf());
  EXPECT_TRUE(Find<Transform>("Weave")->sceneObject->IsActiveSelf());
  EXPECT_EQ(OnScreen("Panel").Center(), Vec2(640 + 300, 360 + 300));

  // Switched off, it gives its texture back; switched on, it takes one again.
  const int free = RenderTexture::FreeTemporaryCount();
  panel->sceneObject->SetActive(false);
  EXPECT_FALSE(panel->texture());
  // The texture goes back to the pool as soon as the panel is switched off, without a frame.
  // Taking one again needs a frame, and the count falling back to its old value shows that it came
  // from the pool.
  EXPECT_EQ(RenderTexture::FreeTemporaryCount(), free + 1);
  panel->sceneObject->SetActive(true);
  RunFrames();
  EXPECT_TRUE(panel->texture());
  EXPECT_EQ(RenderTexture::FreeTemporaryCount(), free);
}

TEST_F(PrerenderTest, AnElementWithoutAreaWaitsEvenOnceTheCameraExists) {
  Show(
      "[{name: Other, extends: PrerenderedPanel}, {name: Panel, extends: PrerenderedPanel, "
      "rect: [0, 0]}]");
  RunFrames(3);
  // Other has an area and brings the shared camera into being, so the size of Panel is the one
  // thing left to hold it back.
  ASSERT_TRUE(PrerenderedUIElement::camera());
  const auto panel = Panel();
  EXPECT_FALSE(panel->texture());
  // Until there is a picture the panel's own graphic has to stay enabled, or nothing would be
  // drawn. The resize alone then starts the render.
  EXPECT_TRUE(panel->GetComponent<Graphic>()->IsEnabled());
  Find<RectTransform>("Panel")->SetSizeDelta({64, 32});
  RunFrames();
  ASSERT_TRUE(panel->texture());
  EXPECT_EQ(panel->texture()->Size(), Vec2Int(64, 32));
}

TEST_F(PrerenderTest, ANestedElementKeepsItsPictureThroughItsOwnersRender) {
  Show(
      "[{name: Panel, extends: PrerenderedPanel, children: [{name: Inner, extends: "
      "PrerenderedPanel, rect: [100, 60]}]}]");
  RunFrames(2);
  const auto inner = Find<PrerenderedUIElement>("Inner");
  ASSERT_TRUE(inner->texture());
  // An element that is switched off gives its texture back, so this reference is kept to prove
  // that rendering the owner does not put Inner through that.
  const Ref<RenderTexture> picture = inner->texture();
  Panel()->ScheduleRender(1);
  RunFrames();
  EXPECT_EQ(inner->texture(), picture);
  EXPECT_TRUE(inner->sceneObject->IsActiveSelf());
}

}  // namespace
}  // namespace skerwind
