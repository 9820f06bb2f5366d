/*
 * Tests the parts that draw a widget's value: a number that slides and fades between two labels, a
 * carousel of choices, arrows that grey at the ends, and the letter and checkbox forms of a flag.
 * Each row is written as content, with decorator fields naming its children by path, and is tied
 * to a value in the test. Decorators follow that value as frames run, so a test sets it, runs an
 * exact number of frames and reads pivots, alphas and active objects.
 */
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/text.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_interactable.h"
#include "game/uikit/widgets/bool_widget_decorators.h"
#include "game/uikit/widgets/int_widget_numeric_decorator.h"
#include "game/uikit/widgets/multi_select_widget_decorator.h"
#include "support/canvas_test.h"

namespace skerwind {
namespace {

using testing::ElementsAre;

// Labels slide by moving their pivot, not their position, so the tests read the motion here.
Vec2 PivotOf(const Ref<Text>& label) { return label->GetComponent<RectTransform>()->Pivot(); }

struct DecoratorTest : test::CanvasTest {
  DecoratorTest() { Make<InputHelpers>(); }

  /// The number of a live row, at `value`, its getter stored before the decorator is set up.
  Ref<IntWidget_NumericDecorator> Number(int min, int max, bool cycles, bool percent = false) {
    Show(R"([{name: Row, components: {IntWidget: {}, IntWidget_NumericDecorator:
               {widget: Row, numberText: Row/Number, decrementClick: Row/Down, incrementClick: Row/Up}},
             children: [{name: Number, components: {Text: }},
                        {name: Down, components: {UIClickable: }},
                        {name: Up, components: {UIClickable: }}]}])");
    widget = Find<IntWidget>("Row");
    // The range and both flags go in before Initialize, because tests read the arrows and the text
    // straight after it, without running a frame.
    widget->min = min;
    widget->max = max;
    widget->incrementsCycle = cycles;
    widget->percentDisplay = percent;
    // Stored ahead of Initialize so that the decorator can read the value while it is being set
    // up. Left to Initialize alone, the first label would be 0.
    widget->getAction = {widget, [this] { return value; }};
    widget->setAction = {widget, [this](int v) { return value = v, true; }};
    widget->Initialize("", widget->getAction, widget->setAction);
    return Find<IntWidget_NumericDecorator>("Row");
  }

  Ref<IntWidget> widget;
  int value = 0;
};

TEST_F(DecoratorTest, ANumberSlidesInFromBelowAsItGrowsAndRestsFullyShown) {
  value = 5;
  const Ref<IntWidget_NumericDecorator> number = Number(0, 10, false);
  // Lets the 5 come to rest, so that the next change starts a transition of its own.
  RunFrames(6);
  ASSERT_EQ(number->ShownLabel()->GetText(), "5");
  // Changed without telling the widget: the decorator finds out in its frame update, by asking the
  // getter.
  value = 6;
  // At 30 frames a second each frame moves the transition on by a quarter: the new label starts
  // at a pivot of 0.1 and alpha 0, and a quarter of the way there it stands at 0.2.
  RunFrames(1);
  const Ref<Text> incoming = number->ShownLabel();
  EXPECT_EQ(incoming->GetText(), "6");
  EXPECT_NEAR(number->TransitionAlpha(), 0.25f, 1e-6f);
  EXPECT_NEAR(PivotOf(incoming).y, 0.2f, 1e-6f);
  EXPECT_NEAR(incoming->GetColor().a, 0.25f, 1e-6f);
  // Three more quarters end the transition at exactly 1, which allows exact comparisons below.
  RunFrames(3);
  EXPECT_EQ(number->TransitionAlpha(), 1);
  EXPECT_EQ(PivotOf(incoming), Vec2(0.5f));
  // The last step of a transition must not leave the number part-faded.
  EXPECT_EQ(incoming->GetColor().a, 1);
}

TEST_F(DecoratorTest, ANumberSetUpBeforeItsGetterShowsZeroAndThenCatchesUp) {
  Show(R"([{name: Row, components: {IntWidget: {}, IntWidget_NumericDecorator:
             {widget: Row, numberText: Row/Number}},
           children: [{name: Number, components: {Text: }}]}])");
  const Ref<IntWidget> row = Find<IntWidget>("Row");
  // Unlike in Number, getAction is still empty when the decorator is set up, so the label falls
  // back to 0.
  row->Initialize("", {row, [] { return 37; }}, {});
  const Ref<IntWidget_NumericDecorator> number = Find<IntWidget_NumericDecorator>("Row");
  EXPECT_EQ(number->ShownLabel()->GetText(), "0");
  // A transition takes four frames at a quarter each, so five see it through.
  RunFrames(5);
  EXPECT_EQ(number->ShownLabel()->GetText(), "37");
}

TEST_F(DecoratorTest, PercentShowsTheDigitsWithASignUnscaled) {
  // The value already counts as a percentage: 37 reads "37%", not "3700%".
  value = 37;
  const Ref<IntWidget_NumericDecorator> number = Number(0, 100, false, true);
  EXPECT_EQ(number->ShownLabel()->GetText(), "37%");
}

TEST_F(DecoratorTest, ArrowsGreyAtTheEndsOfARangeThatDoesNotCycle) {
  // In 0..3 there is no way down from 0 and no way up from 3. A range that cycles leads on from
  // either end, so neither arrow greys.
  const struct {
    bool cycles;
    int value;
    bool downDisabled, upDisabled;
  } cases[] = {{false, 0, true, false}, {false, 3, false, true}, {true, 0, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("cycles {} at {}", c.cycles, c.value));
    value = c.value;
    Number(0, 3, c.cycles);
    EXPECT_EQ(Find<UIClickable>("Down")->Disabled(), c.downDisabled);
    EXPECT_EQ(Find<UIClickable>("Up")->Disabled(), c.upDisabled);
  }
}

struct CarouselTest : test::CanvasTest {
  CarouselTest() { Make<InputHelpers>(); }

  Ref<MultiSelectWidget_Decorator> Carousel(std::vector<std::string> choices, bool cycles) {
    Show(R"([{name: Row, components: {MultiSelectWidget: {}, MultiSelectWidget_Decorator:
               {widget: Row, valueReference: Row/Choice, decrementClick: Row/Down,
                incrementClick: Row/Up}},
             children: [{name: Choice, components: {Text: {color: "#204060"}, Localize: }},
                        {name: Down, components: {UIClickable: }},
                        {name: Up, components: {UIClickable: }}]}])");
    widget = Find<MultiSelectWidget>("Row");
    // Choices come before Initialize, since the decorator makes its instances from them during
    // set-up.
    widget->SetValues(std::move(choices), false);
    widget->incrementsCycle = cycles;
    widget->Initialize("", {widget, [this] { return value; }},
                       {widget, [this](int v) { return value = v, true; }});
    // Puts the carousel at the current value at once, without a slide, so a test sets value before
    // it calls Carousel.
    widget->ForceUpdate();
    return Find<MultiSelectWidget_Decorator>("Row");
  }

  Ref<MultiSelectWidget> widget;
  int value = 0;
};

TEST_F(CarouselTest, ACyclingListRunsTheShortWayRoundAndComesBackIntoRange) {
  // Positions run round a ring of three: the last choice is two steps on from 0, at 2, but one
  // step back, at -1.
  value = 2;
  const Ref<MultiSelectWidget_Decorator> carousel = Carousel({"A", "B", "C"}, true);
  // The snap takes the short way too, to -1, which shows the last choice.
  EXPECT_EQ(carousel->CurrentValue(), -1);
  EXPECT_TRUE(carousel->Instances()[2].sceneObject->IsActiveSelf());
  EXPECT_FALSE(carousel->Instances()[0].sceneObject->IsActiveSelf());
  widget->IncrementHandler();
  // From the last choice onwards to position 3, which shows the first.
  EXPECT_EQ(carousel->TargetValue(), 3);
  RunFrames(1);
  // Being above 2 shows that -1 was first brought back into range as -1 + 3 = 2; sliding from -1
  // to 3 would have run through the whole list.
  EXPECT_GT(carousel->CurrentValue(), 2);
  const auto& instances = carousel->Instances();
  // Between 2 and 3 the last choice is leaving while the first arrives, so both are active.
  EXPECT_TRUE(instances[2].sceneObject->IsActiveSelf());
  EXPECT_TRUE(instances[0].sceneObject->IsActiveSelf());
  RunFrames(30);
  EXPECT_EQ(carousel->CurrentValue(), 3);
  widget->IncrementHandler();
  // The resting position 3 is folded back to 3 - 3 = 0 before the new step, so positions do not
  // grow with every round.
  EXPECT_EQ(carousel->CurrentValue(), 0);
  EXPECT_EQ(carousel->TargetValue(), 1);
}

TEST_F(CarouselTest, TwoChoicesAlwaysSlideDirectly) {
  const struct {
    float from;
    int to;
    // With two choices both ways round are one step long, so 0 to 1 could as well aim at -1, and 1
    // to 0 at 2. The target has to be the place itself.
    float target;
  } cases[] = {{0, 1, 1}, {1, 0, 0}};
  for (const auto& c : cases) {
    value = static_cast<int>(c.from);
    const Ref<MultiSelectWidget_Decorator> carousel = Carousel({"Off", "On"}, true);
    carousel->SetTarget(c.to);
    EXPECT_EQ(carousel->TargetValue(), c.target);
  }
}

TEST_F(CarouselTest, AtRestOneChoiceIsShownCentredAndPartWayTwoShareTheFade) {
  value = 1;
  const Ref<MultiSelectWidget_Decorator> carousel = Carousel({"A", "B", "C"}, false);
  const auto& instances = carousel->Instances();
  std::vector<bool> shown;
  for (const auto& instance : instances) shown.push_back(instance.sceneObject->IsActiveSelf());
  EXPECT_THAT(shown, ElementsAre(false, true, false));
  EXPECT_EQ(instances[1].elementRect->Pivot().x, 0.5f);
  EXPECT_NEAR(instances[1].text->GetColor().a, 1, 1e-6f);
  EXPECT_EQ(instances[1].text->GetText(), "B");
  EXPECT_FALSE(Find<UIClickable>("Down")->Disabled());

  widget->DecrementHandler();
  // Place 1 of 0..2 leaves both ways open. The step to 0 greys the arrow at once, before a frame
  // has moved the carousel.
  EXPECT_TRUE(Find<UIClickable>("Down")->Disabled());
  RunFrames(1);
  // Leaving B for A: B drifts right by 0.3 of its fraction, and fades by its square.
  const float f = carousel->CurrentValue();
  // Choice i stands at 0.5 + 0.3 (f - i). If f were 0.75, A would be at 0.725 and B at 0.425, with
  // B's alpha at 1 - 0.25 * 0.25 = 0.9375.
  EXPECT_NEAR(instances[0].elementRect->Pivot().x, 0.5f + 0.3f * f, 1e-5f);
  EXPECT_NEAR(instances[1].elementRect->Pivot().x, 0.5f + 0.3f * (f - 1), 1e-5f);
  EXPECT_NEAR(instances[1].text->GetColor().a, 1 - (f - 1) * (f - 1), 1e-5f);
}

TEST_F(DecoratorTest, TheLetterToggleShowsYInBlackAndNInDarkRed) {
  Show(R"([{name: Row, components: {BoolWidget: {}, BoolWidget_ToggleButtonDecorator:
             {widget: Row, yesNoText: Row/Letter}},
           children: [{name: Letter, components: {Text: }}]},
           {name: Check, components: {BoolWidget: {}, BoolWidget_CheckboxDecorator:
             {widget: Check, checkmark: Check/Mark}},
           children: [{name: Mark, components: {Image: }}]}])");
  // Both rows read and write this one flag, so a click on either changes what the other should
  // show.
  bool flag = false;
  for (const char* name : {"Row", "Check"}) {
    const Ref<BoolWidget> row = Find<BoolWidget>(name);
    row->Initialize("", {row, [&] { return flag; }}, {row, [&](bool v) { return flag = v, true; }});
    // Draws the starting state, false: the letter N and no mark.
    row->ForceUpdate();
  }
  const Ref<Text> letter = Find<Text>("Letter");
  EXPECT_EQ(letter->GetText(), "N");
  EXPECT_EQ(letter->GetColor(), Color(0.4f, 0, 0, 1));
  EXPECT_FALSE(Find<RectTransform>("Mark")->sceneObject->IsActiveSelf());
  Find<BoolWidget>("Row")->ToggleHandler();
  // This row was not clicked; the forced update makes it read the flag that the other row's toggle
  // turned on.
  Find<BoolWidget>("Check")->ForceUpdate();
  EXPECT_EQ(letter->GetText(), "Y");
  EXPECT_EQ(letter->GetColor(), kBlack);
  EXPECT_TRUE(Find<RectTransform>("Mark")->sceneObject->IsActiveSelf());
}

}  // namespace
}  // namespace skerwind
