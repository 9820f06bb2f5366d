/*
 * Checks the pooled modal dialogs and the load and seed helpers that report through them. A dialog
 * is taken with GetInstance, set up by one of its Initialize calls and given its buttons; after a
 * few frames it is the active menu. Closing takes it off the menu stack at once, but it goes back
 * to the pool only after a short while, so tests that look at the pool or reuse a dialog wait 0.6
 * s first. The pool is static and is emptied after each test.
 */
#include "engine/canvas/text/text.h"
#include "engine/canvas/text/text_field.h"
#include "engine/input/input_player.h"
#include "game/campaign/level_state.h"
#include "game/gameflow/meta_menu_helpers.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_manager.h"
#include "game/input/menus/ui_navigable.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/uikit/menus/modal_overlay.h"
#include "support/canvas_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using testing::ElementsAre;

// Spawns the menu system and wakes the dialog pool, which GetInstance draws from. Sounds made
// during the setup are dropped, so that a test can demand an exact list.
struct ModalDialogTest : test::CanvasTest {
  ModalDialogTest() {
    canvas = Spawn("extends: MenuSystem");
    canvas->GetComponentInChildren<ModalOverlayPool>(Inactive::Include)->OnGameAwake();
    RunFrames(2);
    sounds.Take();
  }
  ~ModalDialogTest() override { ModalOverlayPool::pool = {}; }

  static UIManager& Manager() { return *UIManager::Instance(); }
  // The order is that of the children under the widget parent. A cancel button that comes with
  // Initialize is put there first, so in such a dialog the OK added afterwards is at index 1.
  static std::vector<Ref<ButtonWidget>> Buttons(const Ref<ModalOverlay>& dialog) {
    return dialog->widgetParent->GetComponentsInChildren<ButtonWidget>();
  }
  static std::string Label(const Ref<ButtonWidget>& button) { return button->label->GetText(); }
  // Calls the click handler directly, past pointer, focus and key handling; tests of those go
  // through Key or post pad events.
  static void Press(const Ref<ButtonWidget>& button) {
    button->GetComponent<UIClickable>()->onClick();
  }
  // Delivers the press and the release, along with whatever was posted before, without waiting for
  // a frame, so the effect can be checked straight after the call.
  static void Key(KeyCode key) {
    PostInput(KeyEvent{key, true});
    PostInput(KeyEvent{key, false});
    DeliverInput();
  }

  test::PostedSounds sounds;
};

TEST_F(ModalDialogTest, ATakenDialogIsOnTopAndGoesBackToThePoolAfterItCloses) {
  // Noted before a dialog is taken, so that the count at the end shows it was given back and that
  // no extra one was left behind.
  const int spare = static_cast<int>(ModalOverlayPool::pool.Available().size());
  EXPECT_GE(spare, 2);
  const Ref<ModalOverlay> dialog = ModalOverlay::GetInstance();
  dialog->InitializeNonLocalized("Stop", "The tide is turning.", false);
  const Ref<ButtonWidget> ok = dialog->AddOKButton({});
  RunFrames(2);
  EXPECT_EQ(Manager().ActiveMenu(), dialog);
  EXPECT_EQ(dialog->title->GetText(), "Stop");
  EXPECT_EQ(Label(ok), "OK");
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/Popup"));

  Press(ok);
  // Off the stack at once, but not yet in the pool: that comes with the wait below. On its return
  // the dialog sheds its buttons, or the next user would find this OK beside its own.
  EXPECT_FALSE(Manager().StackContains(*dialog));
  RunFor(0.6f);
  EXPECT_EQ(static_cast<int>(ModalOverlayPool::pool.Available().size()), spare);
  EXPECT_TRUE(Buttons(dialog).empty());
}

// The bool that a button's action returns decides whether the dialog closes. The action here reads
// a local by reference, so the same button can first fail and then succeed.
TEST_F(ModalDialogTest, AButtonClosesItOnlyWhenItsActionSucceeds) {
  bool succeeds = false;
  int closed = 0;
  const Ref<ModalOverlay> dialog = ModalOverlay::GetInstance();
  dialog->Initialize("UI/COMMON/ERROR", "SYSTEM/LOAD/WARNING_FAILED", false).SetCloseAction([&] {
    ++closed;
  });
  const Ref<ButtonWidget> retry = dialog->AddButton("UI/COMMON/YES", {[&] { return succeeds; }});
  RunFrames();
  EXPECT_EQ(dialog->title->GetText(), "Error");
  Press(retry);
  EXPECT_TRUE(Manager().StackContains(*dialog));
  succeeds = true;
  Press(retry);
  EXPECT_FALSE(Manager().StackContains(*dialog));
  // Dismissing a dialog that has already closed still reports success, but must not run the close
  // action again: the count stays at 1.
  EXPECT_TRUE(dialog->Dismiss());
  EXPECT_EQ(closed, 1);
}

TEST_F(ModalDialogTest, ACancelableDialogFocusesOkAndTheCancelActionClosesItWithOneSound) {
  const Ref<ModalOverlay> dialog = ModalOverlay::GetInstance();
  dialog->Initialize("UI/COMMON/ERROR", "SYSTEM/LOAD/WARNING_FAILED", true);
  const Ref<ButtonWidget> ok = dialog->AddOKButton({});
  // OK gets the default focus although the cancel button was there before it.
  EXPECT_EQ(dialog->GetDefaultNavigable(), ok->Navigable());
  EXPECT_THAT(Buttons(dialog).size(), 2u);
  RunFrames(2);
  sounds.Take();
  Key(KeyCode::Escape);
  EXPECT_FALSE(Manager().StackContains(*dialog));
  // Exactly one sound: the cancel button and the closing dialog must not each play their own.
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/Error"));

  // Initialize has already added one cancel button for the true flag, and the explicit call adds
  // another, which makes two.
  const Ref<ModalOverlay> twice = ModalOverlay::GetInstance();
  twice->Initialize("UI/COMMON/ERROR", "SYSTEM/LOAD/WARNING_FAILED", true).AddCancelButton();
  EXPECT_EQ(Buttons(twice).size(), 2u);
  EXPECT_EQ(Label(Buttons(twice)[1]), "Cancel");
}

// With the keys a dialog opens with nothing focused, as every menu does: the first Return (or
// keypad Enter) only shows OK, the one it would press, and the next presses it. In a pad's hands
// the focus shows at once, so its first South answers.
TEST_F(ModalDialogTest, TheKeysFirstSubmitShowsOkAndThePadsAnswersAtOnce) {
  const auto pad = [](PadElement element) {
    PostInput(PadEvent{1, element, 1});
    PostInput(PadEvent{1, element, 0});
    DeliverInput();
  };
  // takeUp uses the hand once before the dialog exists, with a key or button that submits nothing,
  // so that the controller type is settled when the dialog opens; submit is the press under test.
  struct Case {
    const char* hand;
    bool byPad;
    std::function<void()> takeUp;
    std::function<void()> submit;
  };
  const Case cases[] = {
      {"Return", false, [] { Key(KeyCode::LeftShift); }, [] { Key(KeyCode::Return); }},
      {"keypad Enter", false, [] { Key(KeyCode::LeftShift); }, [] { Key(KeyCode::KeypadEnter); }},
      {"pad South", true, [&] { pad(PadElement::North); }, [&] { pad(PadElement::South); }},
  };
  PostInput(PadConnectedEvent{1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hand);
    c.takeUp();
    RunFrames(2);
    ASSERT_EQ(InputHelpers::ControllerTypeIs(ControllerType::Joystick), c.byPad);
    // The action counts its calls and always returns true, so an accepted press closes the dialog.
    // For the keys the count goes 0 and then 1 over two presses, for the pad it is 1 after the
    // first.
    int answers = 0;
    const Ref<ModalOverlay> dialog = ModalOverlay::GetInstance();
    dialog->InitializeOKCancel("UI/COMMON/EXIT_TO_DESKTOP", "UI/MAIN_MENU/LEAVE_GAME",
                               {[&] { return ++answers > 0; }});
    const Ref<IUINavigable> ok = dialog->GetDefaultNavigable();
    RunFrames(2);
    if (!c.byPad) {
      EXPECT_FALSE(dialog->GetCurrentNavigable()) << "nothing shows the focus yet";
      c.submit();
      EXPECT_EQ(answers, 0);
      EXPECT_TRUE(Manager().StackContains(*dialog));
    }
    EXPECT_EQ(dialog->GetCurrentNavigable(), ok);
    c.submit();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(Manager().StackContains(*dialog));
    // Lets this dialog finish closing before the next case takes one.
    RunFor(0.6f);
  }
}

TEST_F(ModalDialogTest, WithoutCancellingTheCancelActionLeavesItOpen) {
  const Ref<ModalOverlay> dialog = ModalOverlay::GetInstance();
  // The false flag is what matters: no cancel button is made, so the cancel action finds nothing
  // to answer with.
  dialog->InitializeNonLocalized("Stop", "Wait.", false).AddOKButton({});
  RunFrames(2);
  Key(KeyCode::Escape);
  EXPECT_TRUE(Manager().StackContains(*dialog));
}

// The seed's dialog: the typed text reaches the handler, Return presses OK, and a refusal leaves
// the dialog open with what was typed; back in the pool, the field goes off.
TEST_F(ModalDialogTest, ATextInputDialogHandsOverWhatWasTypedAndARefusalKeepsItOpen) {
  std::vector<std::string> handed;
  bool accepts = false;
  const Ref<ModalOverlay> dialog = ModalOverlay::GetInstance();
  dialog->InitializeTextInput("UI/COMMON/ERROR", "SYSTEM/LOAD/WARNING_FAILED", "Any seed",
                              {[&](std::string text) {
                                handed.push_back(text);
                                return accepts;
                              }},
                              true);
  RunFrames(2);
  ASSERT_TRUE(dialog->inputField->sceneObject->IsActiveInHierarchy());
  EXPECT_EQ(dialog->inputField->placeholder.As<Text>()->GetText(), "Any seed");
  EXPECT_TRUE(dialog->inputField->HasFocus());
  // This only queues the text. Key delivers it ahead of the Return, so the handler sees the whole
  // text.
  PostInput(TextEvent{"0x2A"});
  Key(KeyCode::Return);
  EXPECT_THAT(handed, ElementsAre("0x2A"));
  EXPECT_TRUE(Manager().StackContains(*dialog)) << "refused";
  EXPECT_EQ(dialog->inputField->GetText(), "0x2A");

  accepts = true;
  // Index 0 is the cancel button that comes with the true flag; index 1 is OK. Clicking it hands
  // over the text kept from the refused attempt, so the same text arrives twice.
  Press(Buttons(dialog)[1]);
  EXPECT_THAT(handed, ElementsAre("0x2A", "0x2A"));
  EXPECT_FALSE(Manager().StackContains(*dialog));
  RunFor(0.6f);
  EXPECT_FALSE(dialog->inputField->sceneObject->IsActiveSelf());
}

// A pooled dialog keeps what was typed into it. Shown again for the next campaign's seed, the old
// text is chosen whole, so that the player's typing replaces it instead of running on from it.
TEST_F(ModalDialogTest, TheNextTextInputDialogShowsTheLastTextChosenSoTypingReplacesIt) {
  std::vector<std::string> handed;
  // The handler accepts everything, so a Return closes the dialog and sends it on its way to the
  // pool.
  const auto open = [&] {
    const Ref<ModalOverlay> dialog = ModalOverlay::GetInstance();
    dialog->InitializeTextInput("UI/COMMON/ERROR", "SYSTEM/LOAD/WARNING_FAILED", "Seed",
                                {[&](std::string text) {
                                  handed.push_back(text);
                                  return true;
                                }},
                                true);
    RunFrames(2);
    return dialog;
  };
  const Ref<ModalOverlay> first = open();
  PostInput(TextEvent{"42"});
  Key(KeyCode::Return);
  EXPECT_FALSE(Manager().StackContains(*first));
  RunFor(0.6f);

  const Ref<ModalOverlay> second = open();
  ASSERT_EQ(second, first) << "the dialog given back last comes out first";
  EXPECT_TRUE(second->inputField->HasFocus());
  EXPECT_EQ(second->inputField->GetText(), "42");
  // No Key follows directly, so the text is delivered by hand. Had the old text not been selected,
  // the field would now read 427.
  PostInput(TextEvent{"7"});
  DeliverInput();
  RunFrames();
  EXPECT_EQ(second->inputField->GetText(), "7");
  Key(KeyCode::Return);
  EXPECT_THAT(handed, ElementsAre("42", "7"));
}

TEST_F(ModalDialogTest, AFailedLoadSaysWhichSlotInADialog) {
  auto meta = std::make_shared<CampaignSaveMeta>();
  meta->campaignNumber = 7;
  MetaMenuHelpers::CampaignLoadFailed(meta);
  TakeWarnings();
  const Ref<ModalOverlay> dialog = Manager().ActiveMenu().As<ModalOverlay>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->title->GetText(), "Error");
  EXPECT_EQ(dialog->message->GetText(), "The game could not load 'Campaign 7'.");
  // A plain notice: OK is the only button, and there is nothing to cancel.
  ASSERT_EQ(Buttons(dialog).size(), 1u);
  Press(Buttons(dialog)[0]);
  EXPECT_FALSE(Manager().StackContains(*dialog));
}

}  // namespace
}  // namespace skerwind

namespace skerwind {
namespace {

// A slot whose campaign has ended counts as handled, so LoadGame returns true, yet what the player
// gets is the same message as for a failed load.
TEST_F(ModalDialogTest, AFinishedSlotWithoutAChurchIsNotLoadedButExplained) {
  auto meta = std::make_shared<CampaignSaveMeta>();
  meta->campaignNumber = 2;
  meta->gameOverReason = GameOverReason::AllDead;
  EXPECT_TRUE(MetaMenuHelpers::LoadGame(meta));
  TakeWarnings();
  const Ref<ModalOverlay> dialog = Manager().ActiveMenu().As<ModalOverlay>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->message->GetText(), "The game could not load 'Campaign 2'.");
}

// The result maps a level's index to its seed and takes in only levels marked goodSeed. Levels 2
// and 3 are left out without closing the gap: level 4 keeps its key and its seed 104.
TEST(KnownSeedsTest, OnlyIslandsBuiltFromTheirSeedsAreKept) {
  CampaignSave newer;
  for (int index : {0, 1, 2, 3, 4}) {
    auto level = std::make_shared<LevelState>();
    level->index = static_cast<uint8_t>(index);
    level->seed = 100 + index;
    level->goodSeed = index == 0 || index == 1 || index == 4;
    newer.levelStates.push_back(level);
  }
  EXPECT_EQ(MetaMenuHelpers::KnownSeeds(newer), (std::map<int, int>{{0, 100}, {1, 101}, {4, 104}}));
}

}  // namespace
}  // namespace skerwind

namespace skerwind {
namespace {

// Guarded steps the inner routine and catches what it throws: the outer routine simply ends, the
// shared flag turns true and the dialog tells the player.
TEST_F(ModalDialogTest, ACampaignBuildThatThrowsFallsBackToTheMenuWithoutGoingOn) {
  auto meta = std::make_shared<CampaignSaveMeta>();
  meta->campaignNumber = 3;
  auto failed = std::make_shared<bool>(false);
  // The lambda must not capture anything. Its closure dies at the end of this statement while the
  // coroutine lives on, and captures would dangle at the first step.
  Routine<> build = MetaMenuHelpers::Guarded(
      []() -> Routine<> {
        // Yields first, so that the exception comes out of a later step and not out of starting
        // the routine.
        co_yield NextFrame{};
        throw std::runtime_error("a damaged save");
      }(),
      meta, failed);
  while (build.Step()) {
  }
  TakeErrors();
  TakeWarnings();
  EXPECT_TRUE(*failed);
  const Ref<ModalOverlay> dialog = Manager().ActiveMenu().As<ModalOverlay>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->message->GetText(), "The game could not load 'Campaign 3'.");

  // A routine that ends normally must leave its own flag false, or the code waiting on it would
  // take every build for a failure.
  auto fine = std::make_shared<bool>(false);
  Routine<> good =
      MetaMenuHelpers::Guarded([]() -> Routine<> { co_yield NextFrame{}; }(), meta, fine);
  while (good.Step()) {
  }
  EXPECT_FALSE(*fine);
}

}  // namespace
}  // namespace skerwind
