/*
 * Checks the animators that move a value towards a target and the animated states that fade in and
 * out. Step moves the clock by a frame and then updates the state tree, which is what carries a
 * run forward; switching off the panel that a run hangs on cuts it short. The animators reach
 * their values through getter and setter functions, so a test can watch a plain variable or a
 * component's field.
 */
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/graphic.h"
#include "game/foundation/animators/animated_state.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using testing::ElementsAre;

class AnimatorTest : public test::EngineTest {
 protected:
  // The type_identity_t keeps the rule out of deduction: T comes from the animated value alone,
  // and a rule such as LerpTowards may then convert to AnimRule<T>. The functions hold a
  // reference, so the value must outlive the run.
  template <class T>
  Shared<TargetAnimator<T>> Animate(T& animated, std::type_identity_t<AnimRule<T>> rule) {
    return TargetAnimator<T>::Create([&] { return animated; }, [&](T next) { animated = next; },
                                     panel, rule);
  }

  void Step(int frames = 1, float seconds = kFrame) {
    // One frame at a time, so that each frame gets its own update.
    while (frames-- > 0) {
      RunFrames(1, seconds);
      root.Update();
    }
  }

  template <class T>
  void ExpectExactArrival(T target, std::type_identity_t<AnimRule<T>> rule) {
    // From T{} the value has to move in the first frame without arriving, and then end on the
    // target exactly, with no rounding left over.
    T animated{};
    const auto animator = Animate(animated, rule);
    animator->SetTarget(target);
    Step();
    EXPECT_NE(animated, T{});
    EXPECT_NE(animated, target);
    Step(120);
    EXPECT_EQ(animated, target);
    EXPECT_FALSE(animator->IsRunning());
  }

  Action<> Note(std::string what) {
    return [=, this] { notes.push_back(what); };
  }

  float value = 0;
  std::vector<std::string> notes;
  AgentStateRoot root;
  Shared<AgentState> panel = AgentState::Create("Panel", root, {.active = true});
};

TEST_F(AnimatorTest, EveryRuleArrivesExactlyWhileTheGameIsPaused) {
  // At a scale of 0 the scaled clock stands still, so the runs can only arrive by unscaled time.
  Time::SetScale(0);
  ExpectExactArrival(1.0f, LerpTowards::Standard());
  ExpectExactArrival(-2.0f, SpringLerp(150, 10));
  ExpectExactArrival(3.0f, ZoomPast());
  ExpectExactArrival(Vec2(1, 2), LerpTowards2::Standard());
  ExpectExactArrival(Vec3(1, 2, 3), LerpTowards3::Standard());
  ExpectExactArrival(kYellow, LerpTowardsColor::Standard());
}

TEST_F(AnimatorTest, WaitsOutItsDelayAndTriggersBeforeItIsDone) {
  const auto animator = Animate(value, LerpTowards::Standard());
  // The trigger writes "near" only if it fires while the value is still short of 1.
  animator->SetTarget(1, {.onTrigger = [&] { notes.push_back(value < 1 ? "near" : "late"); },
                          .onDone = Note("done"),
                          .delay = 0.5f,
                          .onStart = Note("start")});
  // These ten frames fall within the delay, when not even onStart may be called.
  Step(10);
  EXPECT_EQ(value, 0);
  EXPECT_THAT(notes, ElementsAre());
  Step(60);
  EXPECT_THAT(notes, ElementsAre("start", "near", "done"));
}

TEST_F(AnimatorTest, ALongFrameCountsAsATwentiethOfASecond) {
  Animate(value, LerpTowards(0, 1))->SetTarget(1);
  // The frame of 0.2 seconds counts as 0.05, which takes the value 0.05 of the way to 1 instead of
  // 0.2.
  Step(1, 0.2f);
  EXPECT_NEAR(value, 0.05f, 1e-6);
}

TEST_F(AnimatorTest, ARunCutShortJumpsToItsTargetInSilence) {
  const auto animator = Animate(value, LerpTowards::Standard());
  animator->SetTarget(1, {Note("trigger"), Note("done")});
  Step();
  // Switching the panel off ends the run at its target at once, calling neither the trigger nor
  // the done handler.
  panel->SetActive(false);
  EXPECT_EQ(value, 1);
  EXPECT_THAT(notes, ElementsAre());

  animator->SetTarget(2, {.onDone = [&] { animator->SetTarget(5); }});
  panel->SetActive(true);
  Step();
  EXPECT_EQ(value, 1) << "a run asked for while the panel was off is only stored";

  animator->ForceActive();
  // Arriving at 2 calls onDone, which asks for 5. The force has to follow that new run to its end
  // too.
  animator->ForceToTarget();
  EXPECT_EQ(value, 5);
  EXPECT_FALSE(animator->IsRunning());
}

TEST_F(AnimatorTest, ASpringKeepsItsSpeedOnlyWhileRunning) {
  // The test shares the rule with the animator in order to read its speed.
  const auto spring = std::make_shared<SpringLerp>();
  const auto animator = Animate(value, spring);
  animator->SetTarget(1);
  Step(2);
  // A new target in mid-run keeps the speed, while a run started after ForceToTarget begins at 0.
  animator->SetTargetOrCurrent(2);
  EXPECT_GT(spring->speed, 0);
  EXPECT_FALSE(animator->SetTargetIfDifferent(value));
  animator->ForceToTarget();
  animator->SetTarget(3);
  EXPECT_EQ(spring->speed, 0);
}

TEST_F(AnimatorTest, AFieldsFadeWritesThroughEverySetterItHasAndStopsWhenTheOwnerIsGone) {
  struct Lamp : Component {
    float glow = 0;
  };
  const Ref<Lamp> lamp = Make<Lamp>();
  const auto animator = TargetAnimator<>::Create(lamp.Get(), &Lamp::glow, root, ZoomPast(1));
  animator->SetTarget(1);
  Step();
  const float alone = lamp->glow;
  EXPECT_GT(alone, 0);

  // A setter added to the field's own is called with every value the field takes.
  std::vector<float> heard;
  // Subscribing calls the setter at once with the present value, so after one step it has heard
  // two values.
  animator->Subscribe([&](float next) { heard.push_back(next); });
  Step();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard.back(), lamp->glow);
  EXPECT_GT(lamp->glow, alone);

  // Without the field's setter the field keeps its value, and the others still hear.
  animator->setFunc.RemoveAllOf(lamp.Get());
  const float kept = lamp->glow;
  Step();
  EXPECT_EQ(lamp->glow, kept);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_GT(heard.back(), kept);

  // The added setter is still there, but the run ends with the lamp that owns the field.
  Destroy(lamp);
  Step();
  EXPECT_FALSE(animator->IsRunning());
}

TEST_F(AnimatorTest, AnAnimatedStateIsShownAtOnceAndHiddenAfterItsFade) {
  const auto hover = AnimatedState::Create("Hover", panel);
  bool shown = true;
  hover->Subscribe([&](bool on) { shown = on; }, [&](float alpha) { value = alpha; });
  EXPECT_FALSE(shown);

  hover->SetActive(true);
  EXPECT_TRUE(shown);
  Step(3);
  hover->SetActive(false);
  Step(1);
  hover->SetActive(true);
  Step(60);
  EXPECT_TRUE(shown) << "turning back drops the pending hide";
  EXPECT_EQ(value, 1);

  hover->SetActive(false);
  Step(3);
  EXPECT_TRUE(shown);
  hover->ForceToTarget();
  EXPECT_FALSE(shown);
  EXPECT_EQ(value, 0);

  hover->SetActive(true);
  Step(3);
  // Going off with the panel, hover drops to 0 at once, and the cut run ends in silence: the call
  // that would hide it never comes, so shown stays true.
  panel->SetActive(false);
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(shown);
}

TEST_F(AnimatorTest, AnAnimatedStateDrivesGroupsAndGraphicsEitherWayRound) {
  const auto open = AnimatedState::Create("Open", panel, {.active = true});
  const auto page = Make<CanvasGroup>();
  const auto cover = Make<EmptyGraphic>();
  cover->SetColor(kRed);
  open->Subscribe(page);
  open->InverseSubscribe(cover);
  EXPECT_EQ(cover->GetColor(), kRed.WithAlpha(0));

  open->SetActive(false);
  // One frame into the fade, the page no longer blocks raycasts but is still active. The cover
  // goes the other way round and is not active yet.
  Step();
  EXPECT_FALSE(page->blocksRaycasts);
  EXPECT_EQ(page->alpha, open->value);
  EXPECT_TRUE(page->sceneObject->IsActiveSelf());
  EXPECT_FALSE(cover->sceneObject->IsActiveSelf());

  // The fade carries on for the cover when the other subscriber is gone.
  Destroy(page);
  Step(60);
  EXPECT_TRUE(cover->sceneObject->IsActiveSelf());
  EXPECT_EQ(cover->GetColor(), kRed);
}

}  // namespace
}  // namespace skerwind
