/*
 * Checks that system messages appear as the game's own dialogs, survive being covered by another
 * menu and wait for the menus to exist. The first test boots a whole session without drawing, asks
 * through the platform manager and answers by pressing the dialog's buttons, with counters in the
 * callbacks showing how often each answer arrived. The second uses a bare canvas, where the
 * messenger exists before the menu system.
 */
#include "engine/core/scene.h"
#include "game/input/menus/ui_manager.h"
#include "game/menus/credits/credits_container_ui.h"
#include "game/menus/title/main_menu.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/glue/core_platform_events.h"
#include "game/platform/managers/offline_platform_manager.h"
#include "game/uikit/menus/modal_overlay.h"
#include "lab/game_session.h"
#include "support/canvas_test.h"

namespace skerwind {
namespace {

// The back of the stack is its top. Without a manager or with an empty stack the result is an
// empty Ref, so callers assert it before use.
Ref<ModalOverlay> TopDialog() {
  const Ref<UIManager> manager = UIManager::Instance();
  if (!manager || manager->MenuStack().empty()) return {};
  return manager->MenuStack().back().As<ModalOverlay>();
}

// Gives an empty Ref when the platform manager is of another type, since the cast then yields
// null.
Ref<CorePlatformEvents> Messenger() {
  auto* platform = dynamic_cast<OfflinePlatformManager*>(BasePlatformManager::Instance());
  return platform ? platform->Dialog().As<CorePlatformEvents>() : Ref<CorePlatformEvents>();
}

// A covered question comes back on top, and the covered dialog goes, so that the one answer that
// counts is given once and the next question can still be answered.
TEST(SystemMessages, ACoveredQuestionComesBackOnTopAloneAndIsAnsweredOnce) {
  lab::GameSession session({}, lab::GameSession::Drawing::Off);
  session.Boot();
  session.Until("the main menu", [] {
    const Ref<MainMenu> menu = FindFirst<MainMenu>();
    return menu && menu->IsFocussed();
  });
  ASSERT_TRUE(Messenger()) << "the game's own dialogs show system messages";
  int yes = 0, no = 0;
  BasePlatformManager::Instance()->ShowSystemMessageYESNO(
      "Try again?", [&] { ++yes; }, [&] { ++no; });
  session.Step();
  const Ref<ModalOverlay> first = TopDialog();
  ASSERT_TRUE(first);
  EXPECT_FALSE(UIManager::Instance()->blockUIInput) << "the dialog takes input";

  CreditsContainerUI::Show();
  session.Wait(0.2f);
  const Ref<ModalOverlay> second = TopDialog();
  ASSERT_TRUE(second) << "the question stands over the menu that covered it";
  // The question returns in a new dialog, not in the old one moved up, so a Ref kept from before
  // the cover must not be used to answer.
  EXPECT_NE(second, first);
  EXPECT_FALSE(UIManager::Instance()->StackContains(*first)) << "with no live twin below";

  second->GetComponentsInChildren<ButtonWidget>().front()->OnButtonClickedHandler();
  session.Wait(0.2f);
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 0);
  EXPECT_FALSE(Messenger()->ShowingMessage());
  // The question was answered above, so this late second option must reach neither callback.
  Messenger()->ActivateOption(PlatformSystemMessenger::kOptionB);
  session.Wait(0.2f);
  EXPECT_EQ(no, 0) << "an answer with no question does nothing";

  BasePlatformManager::Instance()->ShowSystemMessageOK("Saved.", [&] { ++yes; });
  session.Step();
  ASSERT_TRUE(TopDialog());
  TopDialog()->GetComponentsInChildren<ButtonWidget>().front()->OnButtonClickedHandler();
  session.Wait(0.2f);
  // The first yes made the counter 1, and the OK callback raises the same counter to 2.
  EXPECT_EQ(yes, 2) << "the next question is answered too";
  EXPECT_EQ(session.Finish(), 0);
}

struct EarlyMessage : test::CanvasTest {};

TEST_F(EarlyMessage, AMessageBeforeTheMenusWaitsForThem) {
  const Ref<CorePlatformEvents> messenger =
      Spawn("components: {CorePlatformEvents: }")->GetComponent<CorePlatformEvents>();
  messenger->ShowOK("Before the menus.", {});
  RunFrames(2);
  // Without menus the message is held back, not dropped: the same messenger shows it once the pool
  // has awoken.
  EXPECT_FALSE(messenger->ShowingMessage());
  const Ref<SceneObject> menus = Spawn("extends: MenuSystem");
  menus->GetComponentInChildren<ModalOverlayPool>(Inactive::Include)->OnGameAwake();
  RunFrames(2);
  EXPECT_TRUE(messenger->ShowingMessage());
  EXPECT_EQ(messenger->ActiveModal(), TopDialog());
  // The pool is static and would otherwise carry this test's dialogs into the next one.
  ModalOverlayPool::pool = {};
}

}  // namespace
}  // namespace skerwind
