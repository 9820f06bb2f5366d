/*
 * Runs menus whose rows are made by code, on a menu system built from content templates. The first
 * half adds rows to a GeneratedMenu and checks that they read and write values held by the test,
 * hide by callback and stop updating once cleared. The second half ties a popup row to a choice
 * popup: the row's values become pooled options, a pick goes back through the row's setter, and
 * the popup works out its focus and the height of its box. Frames are run between a change and its
 * check, since layout and row updates happen there.
 */
#include "game/uikit/menus/generated_menu.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_manager.h"
#include "game/input/menus/ui_navigable.h"
#include "game/uikit/widgets/multi_select_widget_decorator.h"
#include "game/uikit/widgets/popup_widget.h"
#include "game/uikit/widgets/popup_widget_option.h"
#include "support/canvas_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using testing::ElementsAre;

// Lives outside the menu objects, so a test has to zero it before it counts.
int builds = 0;

struct CountingMenu : GeneratedMenu {
  REFLECT(CountingMenu, GeneratedMenu);
  void Initialize() override {
    ++builds;
    GeneratedMenu::Initialize();
  }
};
DECLARE(CountingMenu) {}

/// The menu system with the kit's test menu and a choice popup on it, made from content.
struct MenuTest : test::CanvasTest {
  MenuTest() {
    canvas = Spawn("extends: MenuSystem");
    menus = canvas->transform->Find("MenuCanvas/SafeZone/Menus");
    menu = Instantiate(Assets::FindTemplate("GeneratedTestMenu"), menus)
               ->GetComponent<GeneratedMenu>();
    // Lets the new menu settle for two frames, then drops the sounds it made meanwhile.
    RunFrames(2);
    sounds.Take();
  }

  /// A popup row with these choices, bound to `choice`.
  Ref<PopupWidget> PopupRow(std::vector<std::string> choices) {
    // Kept in the fixture because OptionTexts and the tests reach the options through it; it is
    // null until PopupRow has run.
    popup =
        Instantiate(Assets::FindTemplate("ChoicePopup"), menus)->GetComponent<PopupWidget_Popup>();
    const Ref<PopupWidget> row = Instantiate(Assets::FindTemplate("PopupRow"), menu->widgetParent)
                                     ->GetComponent<PopupWidget>();
    row->SetValues(std::move(choices), false);
    // The getter and setter both work on choice, and the setter takes any value. A test sets
    // choice before it calls PopupRow, as the row's text already shows it on return.
    row->Initialize("UI/COMMON/OK", {row, [this] { return choice; }},
                    {row, [this](int v) { return choice = v, true; }});
    row->SetPopup(popup);
    // The popup starts out closed; a test opens it by the row's ClickHandler or by OpenMenu.
    popup->sceneObject->SetActive(false);
    RunFrames(2);
    sounds.Take();
    return row;
  }

  std::vector<std::string> OptionTexts() const {
    std::vector<std::string> texts;
    for (const Ref<PopupWidgetOption>& option : popup->Options().InUse())
      texts.push_back(option->text->GetText());
    return texts;
  }

  Ref<Transform> menus;
  Ref<GeneratedMenu> menu;
  Ref<PopupWidget_Popup> popup;
  int choice = 0;
  test::PostedSounds sounds;
};

TEST_F(MenuTest, AMenuIsBuiltOnceWhicheverHookComesFirst) {
  builds = 0;
  const Ref<CountingMenu> counting = Make<CountingMenu>();
  // The first hook builds the menu, and the second has to notice that and leave the count at 1.
  counting->OnGameAwake();
  counting->MaybeInitialize();
  EXPECT_EQ(builds, 1);
}

TEST_F(MenuTest, AnOnOffRowWrapsABoolAndARefusalKeepsTheOldChoice) {
  bool vibration = true, accepts = false;
  // The bool goes through the row as a place in its list, false as 0 and true as 1. The setter
  // assigns only when accepts is true, so a refusal leaves vibration as it was.
  const Ref<MultiSelectWidget> row =
      menu->AddOnOffWidget("SETTINGS/ON", {menu, [&] { return vibration; }},
                           {menu, [&](bool v) { return accepts && (vibration = v, true); }});
  // As a menu's opening does.
  menu->ForceUpdateAll();
  RunFrames(2);
  EXPECT_EQ(row->GetValue(), 1);
  EXPECT_TRUE(row->incrementsCycle);
  // The row stands at 1, the last of two places, so a step up wraps to 0 and asks for false. The
  // first try is refused and the second goes through.
  row->IncrementHandler();
  EXPECT_TRUE(vibration);
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/Error"));
  accepts = true;
  row->IncrementHandler();
  EXPECT_FALSE(vibration);
  // The carousel shows the term of each choice in the current language.
  RunFrames(30);
  const auto& shown = row->GetComponent<MultiSelectWidget_Decorator>()->Instances();
  EXPECT_EQ(shown.at(0).text->GetText(), "Off");
  // Once the slide has ended only the chosen place stays active; part way, both would be.
  EXPECT_TRUE(shown.at(0).sceneObject->IsActiveSelf());
  EXPECT_FALSE(shown.at(1).sceneObject->IsActiveSelf());
}

TEST_F(MenuTest, RowsHideByTheirCallbackAndClearedRowsAreForgotten) {
  bool shown = false;
  int updates = 0;
  const Ref<IntWidget> row = menu->AddIntWidget("UI/COMMON/OK", {}, {});
  row->SetVisibilityCallback({row, [&] { return shown; }}).SetUpdateAction({row, [&] {
                                                                              ++updates;
                                                                            }});
  int forced = 0;
  row->onForceUpdate.Add(row, [&](int) { ++forced; });
  RunFrames(1);
  EXPECT_FALSE(row->sceneObject->IsActiveSelf());
  // A hidden row is passed over, so its onForceUpdate handler does not run and forced stays 0.
  GeneratedMenu::ForceUpdateAll(menu->widgetParent);
  EXPECT_EQ(forced, 0);
  shown = true;
  // Nobody touches the row itself: the menu's regular frame asks the callback again and brings it
  // back.
  RunFrames(1);
  EXPECT_TRUE(row->sceneObject->IsActiveSelf());
  menu->ClearWidgets();
  // Taken after the clearing, so that only a row the menu still remembers could raise the count.
  const int before = updates;
  RunFrames(3);
  EXPECT_EQ(updates, before);
}

TEST_F(MenuTest, AChoiceRowGetsItsChoicesBeforeItsCarouselIsMade) {
  int difficulty = 2;
  // The choices go in with the call, not by a later SetValues, because the carousel makes one
  // instance for each choice it finds when it is set up.
  const Ref<MultiSelectWidget> row = menu->AddMultiSelectWidget(
      "UI/COMMON/OK", {"Easy", "Normal", "Hard"}, false, {menu, [&] { return difficulty; }},
      {menu, [&](int v) { return difficulty = v, true; }});
  menu->ForceUpdateAll();
  RunFrames(1);
  const auto& shown = row->GetComponent<MultiSelectWidget_Decorator>()->Instances();
  // Stops the test on a wrong count, since the lines below index place 2.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2].text->GetText(), "Hard");
  EXPECT_TRUE(shown[2].sceneObject->IsActiveSelf());
  EXPECT_EQ(row->transform->Parent(), menu->widgetParent);
}

TEST_F(MenuTest, APopupListsEveryChoiceMarksTheCurrentOneAndClosesOnAPick) {
  choice = 1;
  const Ref<PopupWidget> row = PopupRow({"Bokmål", "Dansk", "English"});
  EXPECT_EQ(row->value->GetText(), "Dansk");
  // The popup's title is the term the row itself was initialised with.
  EXPECT_EQ(popup->titleLocalize->Term(), "UI/COMMON/OK");
  row->ClickHandler();
  RunFrames(2);
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_THAT(OptionTexts(), ElementsAre("Bokmål", "Dansk", "English"));
  const auto& options = popup->Options().InUse();
  EXPECT_TRUE(options[1]->Interactible()->Selected());
  EXPECT_FALSE(options[0]->Interactible()->Selected());
  sounds.Take();

  // The current choice again changes nothing, and sounds so.
  options[1]->ClickHandler();
  EXPECT_FALSE(popup->IsOpen());
  // Only the first sound is compared, so anything that closing the popup posts after it does not
  // matter.
  EXPECT_EQ(sounds.Take().at(0), "UI/InGame/Error");

  row->ClickHandler();
  RunFrames(2);
  popup->Options().InUse()[2]->ClickHandler();
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(row->value->GetText(), "English");
  EXPECT_FALSE(popup->IsOpen());
}

TEST_F(MenuTest, TheDefaultFocusIsTheOptionOfTheValueEvenWhenOptionsWereTakenOut) {
  choice = 11;
  PopupRow({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"});
  popup->OpenMenu();
  // An owner may give options back while the popup is open, as the language list does; then
  // the places in the list no longer match the values.
  auto& options = popup->Options();
  // Both are fetched before either goes back, since a return may shift the places behind it. Ten
  // of the twelve options remain, so place 11 no longer exists and "L" can be found only by its
  // value, 11.
  const Ref<PopupWidgetOption> eighth = options.InUse()[8], ninth = options.InUse()[9];
  options.ReturnToPool(eighth);
  options.ReturnToPool(ninth);
  // Returning the same option twice must not put it in the pool twice: 2 are available, not 3.
  options.ReturnToPool(ninth);
  EXPECT_EQ(options.Available().size(), 2u);
  // Forgets the option focused last, so that the focus has to be worked out from the value.
  popup->ResetLastNavigable();
  const Ref<IUINavigable> focus = popup->GetDefaultNavigable();
  ASSERT_TRUE(focus);
  EXPECT_EQ(focus->GetTransform()->GetComponent<PopupWidgetOption>()->text->GetText(), "L");
}

TEST_F(MenuTest, AValueOutsideTheListMarksNoOptionAndFocusFallsToTheFirst) {
  choice = 7;
  const Ref<PopupWidget> row = PopupRow({"A", "B"});
  // Place 7 lies past the two choices, so the row shows no text instead of reading beyond its
  // list.
  EXPECT_EQ(row->value->GetText(), "");
  popup->OpenMenu();
  for (const Ref<PopupWidgetOption>& option : popup->Options().InUse())
    EXPECT_FALSE(option->Interactible()->Selected());
  popup->ResetLastNavigable();
  const Ref<IUINavigable> focus = popup->GetDefaultNavigable();
  ASSERT_TRUE(focus);
  EXPECT_EQ(focus->GetTransform()->GetComponent<PopupWidgetOption>()->text->GetText(), "A");
}

TEST_F(MenuTest, TheBoxGrowsWithItsListUpToTheFrameAndScrollsBeyond) {
  PopupRow({"A", "B"});
  popup->OpenMenu();
  RunFrames(2);
  // maxSize is the frame that caps the box. Heights are read after two frames, when the layout has
  // taken in the list.
  const float frame = popup->maxSize->Size().y;
  const float shortBox = popup->box->Size().y;
  EXPECT_LT(shortBox, frame);
  popup->CloseMenu();
  // Gives the popup time to finish closing before it is filled again.
  RunFor(0.5f);

  const Ref<PopupWidget> row = popup->Widget();
  std::vector<std::string> many(30, "Choice");
  row->SetValues(many, false);
  // Brings the options in use up to the thirty new choices before the popup opens.
  popup->Options().ExpandTo(30);
  popup->OpenMenu();
  RunFrames(2);
  EXPECT_EQ(popup->Options().InUse().size(), 30u);
  // The comparison can be exact because a box with too long a list takes the frame's own height.
  EXPECT_EQ(popup->box->Size().y, frame);
}

}  // namespace
}  // namespace skerwind
