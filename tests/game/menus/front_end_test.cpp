#include <chrono>
#include <thread>

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/host/file_system.h"
#include "engine/input/input_player.h"
#include "engine/serial/serializer.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_manager.h"
#include "game/menus/credits/credits_container_ui.h"
#include "game/menus/credits/credits_ui.h"
#include "game/menus/newgame/new_game_hero_selector.h"
#include "game/menus/newgame/new_game_options_popup.h"
#include "game/menus/title/account_loader.h"
#include "game/menus/title/main_menu.h"
#include "game/menus/title/profile_loading_screen.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_save.h"
#include "game/uikit/menus/modal_overlay.h"
#include "lab/game_session.h"
#include "lab/player.h"
#include "support/engine_test.h"
#include "support/temporary_folder.h"

namespace skerwind {
namespace {

bool IsOn(const Ref<State>& state) { return state && state->sceneObject->IsActiveInHierarchy(); }

Ref<MainMenu> TheMainMenu() { return FindFirst<MainMenu>(Inactive::Include); }

bool MainMenuOnTop() {
  const Ref<UIManager> manager = UIManager::Instance();
  return manager && !manager->MenuStack().empty() &&
         manager->MenuStack().back() == TheMainMenu().As<UIMenu>();
}

/// The game as far as its title, with nothing pressed yet.
struct FrontEnd : testing::Test {
  FrontEnd()
      : session({.dataFolder = folder.Path()}, lab::GameSession::Drawing::Off), hands(session) {
    session.pressesStart = false;
    session.Boot();
    session.Until("the start button", [] {
      const Ref<AccountLoader> title = FindFirst<AccountLoader>();
      return title && title->ShownStart();
    });
    title = FindFirst<AccountLoader>();
  }

  void ReachMainMenu() {
    hands.Pad(PadElement::North);
    session.Until("the main menu", MainMenuOnTop);
  }

  test::TemporaryFolder folder;
  lab::GameSession session;
  lab::Player hands;
  Ref<AccountLoader> title;
};

TEST_F(FrontEnd, AnyPadButtonStartsWithThatPadAndTheMainMenuComesOnOnceTheProfileIsRead) {
  EXPECT_TRUE(IsOn(Stack::Instance()->startState));
  EXPECT_FALSE(TheMainMenu()->sceneObject->IsActiveInHierarchy());
  ReachMainMenu();
  const Stack& stack = *Stack::Instance();
  EXPECT_FALSE(stack.startState->IsActive()) << "the hand-over switches the title off";
  EXPECT_TRUE(IsOn(stack.stateHome));
  EXPECT_TRUE(TheMainMenu()->IsShown()) << "the menu holds island generation back";
  EXPECT_EQ(InputPlayer::Get(0).Pads().size(), 1u) << "the pad that pressed start is the player's";
  EXPECT_EQ(session.Finish(), 0);
}

TEST_F(FrontEnd, TheMenusComeBackWhenACampaignIsLeftAndTheTitleWhenTheUserIsLost) {
  ReachMainMenu();
  Stack& stack = *Stack::Instance();
  stack.stateCampaign->SetActiveTrue();
  EXPECT_FALSE(TheMainMenu()->sceneObject->IsActiveInHierarchy());
  EXPECT_FALSE(TheMainMenu()->IsShown());
  stack.stateMeta->SetActiveTrue();
  session.Step();
  EXPECT_TRUE(IsOn(stack.stateHome)) << "the menus come on at home, not at the title";
  EXPECT_TRUE(MainMenuOnTop());
  // Sent back to the title, the player has to press start again.
  stack.startState->SetActiveTrue();
  session.Step();
  EXPECT_FALSE(IsOn(stack.stateHome));
  EXPECT_FALSE(TheMainMenu()->sceneObject->IsActiveInHierarchy());
  session.Until("the start again", [this] { return title->ShownStart(); });
  EXPECT_EQ(session.Finish(), 0);
}

TEST_F(FrontEnd, EscapeThenOKOnTheMainMenuEndsTheRunAboutThreeSecondsLater) {
  ReachMainMenu();
  hands.Key(KeyCode::Escape);
  const Ref<ModalOverlay> dialog = UIManager::Instance()->MenuStack().back().As<ModalOverlay>();
  ASSERT_TRUE(dialog) << "back asks first";
  hands.Key(KeyCode::Escape);
  session.Until("the dialog to go", MainMenuOnTop);
  EXPECT_FALSE(TheMainMenu()->Quitting()) << "cancelled";

  hands.Key(KeyCode::Escape);
  const std::vector<Ref<ButtonWidget>> buttons =
      UIManager::Instance()->MenuStack().back()->GetComponentsInChildren<ButtonWidget>();
  ASSERT_EQ(buttons.size(), 2u);
  const float answered = Time::UnscaledNow();
  buttons.back()->OnButtonClickedHandler();
  EXPECT_TRUE(TheMainMenu()->Quitting());
  EXPECT_TRUE(TheMainMenu()->BlockingInput()) << "no more input reaches the menu";
  // A save asked for in the fade's last frames is still on its way as the game ends, and is on the
  // disk once it has. The frames come as a screen shows them: the storage writes in real time.
  // The quit is asked for at the fade's end, and held while the storage still writes.
  const float end = MainMenu::kQuitDelay + MainMenu::kQuitSeconds;
  bool queued = false;
  float asked = -1;
  while (!World::IsQuitRequested() && Time::UnscaledNow() - answered < 10) {
    if (!queued && Time::UnscaledNow() - answered > end - 0.05f) {
      Profile::userSave->campaignCount = 41;
      Profile::SaveUserSave();
      queued = true;
    }
    session.Step();
    if (asked < 0 && (World::IsQuitHeld() || World::IsQuitRequested()))
      asked = Time::UnscaledNow() - answered;
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  EXPECT_TRUE(World::IsQuitRequested());
  EXPECT_NEAR(asked, end, 0.1);
  EXPECT_EQ(session.Finish(), 0);
  const std::optional<Bytes> stored =
      FileSystem::Read(folder.Path() / "Saves" / UserSave::defaultFileName);
  ASSERT_TRUE(stored);
  EXPECT_EQ(Deserialize<UserSave>(*stored)->campaignCount, 41);
}

// The start button stops the pads' search while it waits for a press. With no platform to start,
// the press is refused, and the search must come back or no pad plugged in later is ever seen.
TEST_F(FrontEnd, AStartRefusedForWantOfAPlatformTurnsThePadSearchBackOn) {
  ASSERT_FALSE(InputHelpers::SearchForJoystick);
  BasePlatformManager::Instance()->Shutdown();
  EXPECT_FALSE(title->PlatformReadyActivate());
  EXPECT_TRUE(InputHelpers::SearchForJoystick);
}

TEST_F(FrontEnd, TheCreditsRollFromTheMainMenuAndCloseThemselvesAtTheEnd) {
  ReachMainMenu();
  CreditsContainerUI::Show();
  session.Wait(0.5f);
  EXPECT_FALSE(CreditsUI::Instance()->sceneObject->IsActiveInHierarchy()) << "not before 0.75 s";
  session.Wait(0.5f);
  EXPECT_TRUE(CreditsUI::Instance()->sceneObject->IsActiveInHierarchy());
  EXPECT_FALSE(TheMainMenu()->IsFocussed());
  const Ref<RectTransform> header = CreditsUI::Instance()->headerTransform;
  ASSERT_TRUE(header);
  EXPECT_TRUE(header->sceneObject->IsActiveInHierarchy()) << "white and centred";
  session.Until("the end of the roll", MainMenuOnTop, 300);
  // The won game's roll differs only in its colour and alignment.
  CreditsUI::Roll(CreditsUI::TextAlign::Left, kBlack);
  session.Step();
  EXPECT_TRUE(header->sceneObject->IsActiveInHierarchy()) << "black and left-aligned";
  CreditsUI::Cancel();
  EXPECT_EQ(session.Finish(), 0);
}

TEST_F(FrontEnd, ClosingTheCreditsAtOnceStartsNoRoll) {
  ReachMainMenu();
  CreditsContainerUI::Show();
  session.Wait(0.3f);
  hands.Key(KeyCode::Escape);
  session.Wait(1);
  EXPECT_TRUE(MainMenuOnTop());
  EXPECT_FALSE(CreditsUI::Instance()->sceneObject->IsActiveInHierarchy());
  EXPECT_EQ(session.Finish(), 0);
}

TEST_F(FrontEnd, TheProfileLoadingScreenCoversTheMenusOnlyWhileTheProfileIsRead) {
  ReachMainMenu();
  const Ref<ProfileLoadingScreen> screen = FindFirst<ProfileLoadingScreen>(Inactive::Include);
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->sceneObject->IsActiveSelf());
  // The profile is read on the storage's own thread, so the check is made at once, while the
  // read is sure to be running, rather than after a wait that a quick read may outlast.
  Profile::ReloadProfile();
  ASSERT_TRUE(Profile::Loading());
  TheMainMenu()->CheckUserAccount();
  EXPECT_TRUE(screen->sceneObject->IsActiveSelf()) << "the account check shows it";
  session.Until("the profile", [] { return !Profile::Loading(); });
  session.Wait(0.2f);
  EXPECT_FALSE(screen->sceneObject->IsActiveSelf());
  // Told the same again, it changes nothing, even what was changed behind its back.
  screen->sceneObject->SetActive(true);
  ProfileLoadingScreen::Show(false);
  EXPECT_TRUE(screen->sceneObject->IsActiveSelf());
  screen->sceneObject->SetActive(false);
  EXPECT_EQ(session.Finish(), 0);
}

TEST_F(FrontEnd, PlayWithoutSavesOpensTheNewCampaignsOptionsWhichCloseWithTheMainMenu) {
  ReachMainMenu();
  ASSERT_TRUE(TheMainMenu()->Play());
  session.Wait(0.5f);
  const Ref<NewGameOptionsPopup> popup = NewGameOptionsPopup::instance;
  ASSERT_TRUE(popup && popup->IsOpen());
  EXPECT_FALSE(TheMainMenu()->IsFocussed()) << "its rows give way";
  // A campaign's load keeps the options open under it until the menus go.
  Stack::Instance()->stateCampaign->SetActiveTrue();
  session.Step();
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(session.Finish(), 0);
}

TEST(FrontEndLayout, TheGamesNameGivesWayToTheMenusOverTheMainMenu) {
  for (const std::string device : {"desktop", "phone"}) {
    SCOPED_TRACE(device);
    lab::GameSession session({.device = device}, lab::GameSession::Drawing::Off);
    lab::Player hands(session);
    session.Boot();
    session.Until("the main menu", MainMenuOnTop);
    const Ref<SceneObject> name = TheMainMenu()->transform->Find("Plate")->sceneObject;
    EXPECT_TRUE(name->IsActiveInHierarchy());
    ASSERT_TRUE(TheMainMenu()->Play());
    session.Wait(0.5f);
    const Ref<NewGameOptionsPopup> popup = NewGameOptionsPopup::instance;
    ASSERT_TRUE(popup && popup->IsOpen());
    // The first card stands where the name is.
    Canvas::UpdateAll();
    const Rect card =
        popup->HeroSelectors().at(0)->GetComponent<RectTransform>()->BoundsIn(nullptr);
    const Rect plate = name->GetComponent<RectTransform>()->BoundsIn(nullptr);
    EXPECT_TRUE(card.Overlaps(plate));
    EXPECT_FALSE(name->IsActiveInHierarchy());
    hands.Key(KeyCode::Escape);
    session.Until("the main menu again", MainMenuOnTop);
    EXPECT_TRUE(name->IsActiveInHierarchy());
    EXPECT_EQ(session.Finish(), 0);
  }
}

TEST(FrontEndSession, TheLabPressesStartAsAPlayerWouldUnlessAskedNotTo) {
  lab::GameSession session({}, lab::GameSession::Drawing::Off);
  session.Boot();
  session.Until("the main menu", MainMenuOnTop);
  EXPECT_EQ(session.Finish(), 0);
}

}  // namespace
}  // namespace skerwind
