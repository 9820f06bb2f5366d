/*
 * Checks how number, flag and choice rows change a value they do not own. A click, a step or a new
 * range works out a wanted value, the widget asks its setter for it, and the answer decides the
 * sound and whether a change is announced. The values live in the tests and are read back through
 * getters. The widgets are made without a canvas, and their handlers are called directly.
 */
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_navigable.h"
#include "game/uikit/widgets/bool_widget.h"
#include "game/uikit/widgets/multi_select_widget.h"
#include "support/canvas_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kSuccess = "UI/ButtonClick";
constexpr const char* kFailure = "UI/InGame/Error";

/// A value held outside the widget, as a settings record holds it, and what its setter was asked.
struct Held {
  int value = 0;
  bool accepts = true;
  // Holds refused values too, which tells a refusal apart from a setter that was not called at
  // all.
  std::vector<int> asked;
};

struct ValueWidgetTest : test::EngineTest {
  ValueWidgetTest() {
    Make<InputHelpers>();
    sounds.Take();
  }

  // The callbacks keep a reference to held, so it must outlive their last call. The range is
  // written straight to the fields after Initialize, because SetMinMax would clamp through the
  // setter and post a sound before the test begins.
  Ref<IntWidget> MakeInt(Held& held, int min, int max, int step, bool cycles) {
    const Ref<IntWidget> widget = Make<IntWidget>();
    widget->Initialize("", {widget, [&held] { return held.value; }}, {widget, [&held](int v) {
                                                                        held.asked.push_back(v);
                                                                        if (held.accepts)
                                                                          held.value = v;
                                                                        return held.accepts;
                                                                      }});
    widget->min = min;
    widget->max = max;
    widget->SetStepSize(step).SetIncrementCycling(cycles);
    widget->onValueChanged.Add(widget, [this](int v) { changes.push_back(v); });
    return widget;
  }

  test::PostedSounds sounds;
  std::vector<int> changes;
};

TEST_F(ValueWidgetTest, ASetterDecidesAndTheCurrentValueCountsAsAFailure) {
  // A refused value was asked for but announces no change. Wanting the current value stops before
  // the setter, so asked stays empty even though the setter would accept.
  const struct {
    int current, wanted;
    bool accepts;
    std::vector<int> asked, changes;
    const char* sound;
  } cases[] = {{3, 5, true, {5}, {5}, kSuccess},
               {3, 5, false, {5}, {}, kFailure},
               {3, 3, true, {}, {}, kFailure}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} to {}", c.current, c.wanted));
    Held held{c.current, c.accepts};
    changes.clear();
    const Ref<IntWidget> widget = MakeInt(held, 0, 10, 1, false);
    widget->SetValueHandler(c.wanted);
    EXPECT_EQ(held.asked, c.asked);
    EXPECT_EQ(changes, c.changes);
    EXPECT_THAT(sounds.Take(), ElementsAre(c.sound));
  }
}

TEST_F(ValueWidgetTest, StepsStopAtTheEndsOrWrapExactlyToTheOtherEnd) {
  // Worked by hand from the stepping table: clamped without cycling, the far end with it.
  const struct {
    int min, max, step;
    bool cycles;
    int value;
    bool up;
    // Up from 9 by 3 would be 12: with cycling that lands on 0, without carrying the overshoot
    // over, and without cycling it stops at 10. Down from 1 by 3 would be -2, which cycles to 10.
    // At an end without cycling the clamped value equals the current one, so the step counts as a
    // failure.
    int expected;
    const char* sound;
  } cases[] = {
      {0, 10, 3, true, 9, true, 0, kSuccess},   {0, 10, 3, true, 1, false, 10, kSuccess},
      {0, 10, 3, false, 9, true, 10, kSuccess}, {0, 10, 3, false, 10, true, 10, kFailure},
      {0, 10, 1, false, 0, false, 0, kFailure}, {0, 10, 1, true, 0, false, 10, kSuccess},
      {2, 4, 1, true, 3, true, 4, kSuccess},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{}..{} by {} from {} {}", c.min, c.max, c.step, c.value,
                             c.up ? "up" : "down"));
    Held held{c.value};
    const Ref<IntWidget> widget = MakeInt(held, c.min, c.max, c.step, c.cycles);
    c.up ? widget->IncrementHandler() : widget->DecrementHandler();
    EXPECT_EQ(held.value, c.expected);
    EXPECT_THAT(sounds.Take(), ElementsAre(c.sound));
  }
}

TEST_F(ValueWidgetTest, SettingTheRangeClampsThroughTheSetterAndShowsTheValueAfresh) {
  Held held{7};
  const Ref<IntWidget> widget = MakeInt(held, 0, 10, 1, false);
  std::vector<int> shown;
  widget->onForceUpdate.Add(widget, [&](int v) { shown.push_back(v); });
  // The held 7 is above the new end, so the setter is asked for 5 and accepts. Widening to 8
  // leaves 5 in range: nothing is asked, and the unchanged value sounds as a failure. Both calls
  // end in a forced update, hence 5 twice.
  widget->SetMinMax(0, 5);
  widget->SetMinMax(0, 8);
  EXPECT_EQ(held.asked, std::vector<int>({5}));
  EXPECT_THAT(sounds.Take(), ElementsAre(kSuccess, kFailure));
  EXPECT_THAT(shown, ElementsAre(5, 5));
}

TEST_F(ValueWidgetTest, OnlyTheSignOfTheConsumedDirectionsSidewaysPartSteps) {
  Held held{5};
  // The widget shares its object with a UINavigable, so that Initialize finds an
  // onConsumedNavigation to hook into.
  const Ref<IntWidget> widget = Make<UINavigable>()->AddComponent<IntWidget>();
  widget->Initialize("", {widget, [&] { return held.value; }},
                     {widget, [&](int v) { return held.value = v, true; }});
  const Ref<UINavigable> navigable = widget->GetComponent<UINavigable>();
  // Sideways -0.3 takes one whole step down, from 5 to 4, although the upward part is larger.
  navigable->onConsumedNavigation(Vec2(-0.3f, 0.9f));
  EXPECT_EQ(held.value, 4);
  // Straight up has no sideways part and leaves 4; the next direction steps to 5.
  navigable->onConsumedNavigation(Vec2(0, 1));
  navigable->onConsumedNavigation(Vec2(1, 0));
  EXPECT_EQ(held.value, 5);
  // A second set-up does not double the stepping.
  widget->Initialize("", widget->getAction, widget->setAction);
  navigable->onConsumedNavigation(Vec2(1, 0));
  // With the hook attached twice this would be 7.
  EXPECT_EQ(held.value, 6);
}

TEST_F(ValueWidgetTest, AFlagFlipsByItsClickButNotBySideways) {
  bool flag = false, accepts = true;
  const Ref<BoolWidget> widget = Make<BoolWidget>();
  widget->Initialize("", {widget, [&] { return flag; }},
                     {widget, [&](bool v) { return accepts && (flag = v, true); }});
  widget->ToggleHandler();
  EXPECT_TRUE(flag);
  accepts = false;
  // Asks for false, which the setter now turns down, so the flag stays on and the failure sounds.
  widget->ToggleHandler();
  widget->IncrementHandler();
  EXPECT_TRUE(flag);
  EXPECT_THAT(sounds.Take(), ElementsAre(kSuccess, kFailure, kFailure));
}

TEST_F(ValueWidgetTest, OnOffAndYesNoCycleBetweenTheirTwoTerms) {
  Held held{1};
  const Ref<MultiSelectWidget> widget = Make<MultiSelectWidget>();
  widget->SetOnOff().Initialize("", {widget, [&] { return held.value; }},
                                {widget, [&](int v) { return held.value = v, true; }});
  // In both pairs the negative term has place 0, so a place matches the number of a bool.
  EXPECT_THAT(widget->values, ElementsAre("SETTINGS/OFF", "SETTINGS/ON"));
  EXPECT_TRUE(widget->wantsLocalizedValues);
  // Place 1 is the last, so a step up wraps to 0. SetYesNo then swaps the terms without touching
  // the held value, and a step down from 0 wraps to 1.
  widget->IncrementHandler();
  EXPECT_EQ(held.value, 0);
  widget->SetYesNo();
  EXPECT_THAT(widget->values, ElementsAre("UI/COMMON/NO", "UI/COMMON/YES"));
  widget->DecrementHandler();
  EXPECT_EQ(held.value, 1);
}

TEST_F(ValueWidgetTest, AnEmptyListStepsOutsideItAndTheSetterRefuses) {
  const Ref<MultiSelectWidget> widget = Make<MultiSelectWidget>();
  std::vector<int> asked;
  widget->SetValues({}, false).Initialize("", {}, {widget, [&](int v) {
                                                     asked.push_back(v);
                                                     return false;
                                                   }});
  // The last place is the size less one, so -1 for an empty list. A step up is held to that end,
  // and the setter is asked for a place that does not exist; refusing it is the setter's task.
  EXPECT_EQ(widget->max, -1);
  widget->IncrementHandler();
  EXPECT_THAT(asked, ElementsAre(-1));
  EXPECT_THAT(sounds.Take(), ElementsAre(kFailure));
  // There is neither a getter nor a choice to show, and the call must still return.
  widget->ForceUpdate();
  EXPECT_THAT(changes, IsEmpty());
}

}  // namespace
}  // namespace skerwind
