/*
 * Drives one button row on a test canvas through what a ButtonWidget promises: setting it up finds
 * its navigable, its label and the decorators beneath it, a click turns the answer of its action
 * into a sound, and its visibility and update callbacks run together. The fixture shows the row
 * afresh for each test. Results are read from two logs, the names pushed by Decorator and the
 * sounds posted since the last Take.
 */
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_navigable.h"
#include "game/uikit/widgets/button_widget.h"
#include "support/canvas_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using testing::ElementsAre;

// Shared by the whole process, so the fixture empties it before it shows a row.
std::vector<std::string> initialised;

struct Decorator : Component, Widget::IWidgetInit {
  REFLECT(Decorator, Component);
  void OnWidgetInit(Widget& widget) override { initialised.push_back(Name()); }
};
DECLARE(Decorator) {}

// Hidden starts inactive, so a search that skipped inactive children would miss its Decorator.
constexpr auto kButton = R"([{name: Row, extends: UIButton,
  components: {ButtonWidget: {label: Face/Label, localize: Face/Label}},
  children: [{name: Face, children: [{name: Label, components: {Localize: }}]},
             {name: Shown, components: {Decorator: }},
             {name: Hidden, active: false, components: {Decorator: }}]}])";

struct WidgetTest : test::CanvasTest {
  WidgetTest() {
    initialised.clear();
    Make<InputHelpers>();
    Show(kButton);
    widget = Find<ButtonWidget>("Row");
    // Drops whatever building the row posted, so that a test sees only the sounds it causes.
    sounds.Take();
  }

  Ref<ButtonWidget> widget;
  test::PostedSounds sounds;
};

TEST_F(WidgetTest, InitialisingFindsTheNavigableAndEveryDecorator) {
  widget->Initialize("UI/COMMON/OK", {});
  EXPECT_EQ(widget->Navigable(), Find<UINavigable>("Row"));
  EXPECT_THAT(initialised, ElementsAre("Shown", "Hidden"));
  RunFrames();
  EXPECT_EQ(Find<Text>("Label")->GetText(), "OK");
  widget->SetNonLocalizedLabel("Onwards");
  RunFrames();
  EXPECT_EQ(Find<Text>("Label")->GetText(), "Onwards");
}

TEST_F(WidgetTest, AClickSoundsByItsActionsAnswerAndByTheControllerUsedLast) {
  bool succeeds = true;
  // The action reads succeeds by reference; flipping the flag makes the same button fail.
  widget->Initialize("UI/COMMON/OK", {widget, [&] { return succeeds; }});
  Click(OnScreen("Row").Center());
  succeeds = false;
  Click(OnScreen("Row").Center());
  // Hover comes once, since the second click lands where the pointer already is.
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/Menu/Hover", "UI/ButtonClick", "UI/InGame/Error"));

  PostInput(KeyEvent{KeyCode::A, true});
  PostInput(KeyEvent{KeyCode::A, false});
  DeliverInput();
  EXPECT_EQ(widget->SuccessAudio().Name(), "UI/ButtonClickGamepad");
  // A sound set by hand wins over the default that follows the controller.
  widget->SetSuccessAudio("UI/Menu/Toogle").SetFailAudio("UI/Menu/Back");
  EXPECT_EQ(widget->SuccessAudio().Name(), "UI/Menu/Toogle");
  EXPECT_EQ(widget->FailAudio().Name(), "UI/Menu/Back");
}

TEST_F(WidgetTest, TheActionIsAListThatInitialisingReplacesAndTheLastHandlerAnswers) {
  std::vector<std::string> ran;
  const ButtonWidget::ClickAction yes{widget, [&] { return ran.push_back("yes"), true; }};
  const ButtonWidget::ClickAction no{widget, [&] { return ran.push_back("no"), false; }};
  widget->Initialize("UI/COMMON/OK", {widget, [&] { return ran.push_back("first"), true; }});
  widget->action.Add(no);
  widget->action.Add(yes);
  widget->OnButtonClickedHandler();
  widget->action.Remove(yes);
  widget->OnButtonClickedHandler();
  EXPECT_THAT(ran, ElementsAre("first", "no", "yes", "first", "no"));
  // With "no" then "yes" the click succeeds, though "no" answered false; once "yes" is removed,
  // "no" is last and the click fails.
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/ButtonClick", "UI/InGame/Error"));

  ran.clear();
  widget->Initialize("UI/COMMON/OK", yes);
  widget->OnButtonClickedHandler();
  EXPECT_THAT(ran, ElementsAre("yes"));
  widget->Initialize("UI/COMMON/OK", {});
  EXPECT_FALSE(widget->action);
  // No handler means no answer, which sounds as a failure.
  widget->OnButtonClickedHandler();
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/ButtonClick", "UI/InGame/Error"));
}

TEST_F(WidgetTest, AHiddenWidgetStillRunsItsUpdate) {
  int updates = 0;
  bool shown = false;
  widget->SetVisibilityCallback({widget, [&] { return shown; }}).SetUpdateAction([&] {
    ++updates;
  });
  // The first call hides the row and the second must still run on it, or the row could never come
  // back.
  widget->SlaveUpdate();
  EXPECT_FALSE(widget->sceneObject->IsActiveSelf());
  shown = true;
  widget->SlaveUpdate();
  EXPECT_TRUE(widget->sceneObject->IsActiveSelf());
  EXPECT_EQ(updates, 2);
}

}  // namespace
}  // namespace skerwind
