#include "engine/canvas/events/event_system.h"
#include "game/input/menus/ui_manager.h"
#include "game/platform/android/android_users.h"
#include "game/platform/core/callback.h"
#include "game/platform/core/platform_log.h"
#include "game/platform/glue/platform_debug.h"
#include "game/platform/managers/core_platform_setup.h"
#include "game/platform/managers/none_platform_manager.h"
#include "game/platform/messages/platform_random.h"
#include "game/platform/messages/platform_system_messenger.h"
#include "platform_test.h"

namespace skerwind {
namespace {

using namespace testing;
using engine::Action;
using Request = GamesClient::Request;

class PlatformManager : public PlatformTest {
 protected:
  // Ties the action to the fixture's listener and copies the text, since the action often runs
  // after the caller's string is gone.
  Action<> Note(std::string text) {
    return {listener, [this, text] { events.push_back(text); }};
  }

  template <class Event>
  void NoteEach(Event& event, std::string text) {
    event.Add(listener, Note(text));
  }

  /// Notes each sign-in as the service receives it.
  void NoteSignIns() {
    // Used here only to listen: returning false lets each request go on as usual.
    GamesClient::Current().faultInjector = [this](Request request, std::string_view kind) {
      if (request == Request::SignIn) events.emplace_back(kind);
      return false;
    };
  }
};

TEST_F(PlatformManager, RunsQueuedActionsInOrderWhateverOneOfThemThrows) {
  // Before the platform starts the action is refused, and it is not kept for later either:
  // "dropped" never appears.
  EXPECT_FALSE(BasePlatformManager::AddToNextUpdate(Note("dropped")));
  StartPlatform();
  // An action queued while the queue is running waits for the next frame, and it stays queued even
  // though the action that added it throws right afterwards.
  BasePlatformManager::AddToNextUpdate([&] {
    BasePlatformManager::AddToNextUpdate(Note("a frame later"));
    Fail("broken");
  });
  // Something that is not an exception object must be caught as well; it is logged as an unknown
  // error and does not keep "second" from running.
  BasePlatformManager::AddToNextUpdate([] { throw 7; });
  BasePlatformManager::AddToNextUpdate(Note("second"));
  // An error from another thread is held back until the next frame. The thread is joined first so
  // that the message is certain to be waiting by then.
  std::thread([] { platform::Debug::ThreadLogError("from {0}", "afar"); }).join();
  EXPECT_THAT(TakeErrors(), IsEmpty());

  RunFrames();
  EXPECT_THAT(TakeEvents(), ElementsAre("second"));
  EXPECT_THAT(TakeErrors(), ElementsAre(ContainsRegex("^.BASE. Next Update Exception.*broken"),
                                        ContainsRegex("Next Update Exception.*unknown error"),
                                        MatchesRegex(R"(\[Thread: [0-9]+ \| .*\] \| from afar)")));
  RunFrames();
  EXPECT_THAT(TakeEvents(), ElementsAre("a frame later"));
}

TEST_F(PlatformManager, AnnouncesOnceThatTheLastBlockerIsGone) {
  StartPlatform();
  NoteEach(PlatformEvents::OnPlatformLoadUnblockedEvent, "free");
  // Blockers are kept by key and not counted: "a" is added twice, yet one removal clears it.
  for (const char* key : {"a", "a", "b"}) Manager().AddBlocker(key);
  for (const char* key : {"a", "b"}) Manager().RemoveBlocker(key);
  // Added before the frame that would have announced the release, so that announcement must not
  // come.
  Manager().AddBlocker("c");
  RunFrames();
  EXPECT_TRUE(Manager().IsLoadBlocked());
  for (const char* key : {"c", "c"}) Manager().RemoveBlocker(key);
  EXPECT_THAT(TakeEvents(), IsEmpty());
  RunFrames(2);
  EXPECT_THAT(TakeEvents(), ElementsAre("free"));
}

TEST_F(PlatformManager, StartsTheGameOnceUntilItIsStopped) {
  StartPlatform();
  NoteEach(PlatformEvents::OnGameSetup, "setup");
  NoteEach(Manager().OnPreGameStart, "before");
  BasePlatformManager::StartGame();
  BasePlatformManager::StartGame();
  // Clearing the main user ends the game that was started, so the next `StartGame` goes through
  // again; the second call above did nothing.
  Manager().ClearMainUser();
  BasePlatformManager::StartGame();
  EXPECT_THAT(TakeEvents(), ElementsAre("before", "setup", "before", "setup"));
}

TEST_F(PlatformManager, StaysInChargeWhenASecondIsMade) {
  StartPlatform();
  const BasePlatformManager* first = &Manager();
  EXPECT_FALSE(CorePlatformSetup::Setup());
  // Destroying the surplus manager must not take the registered one with it, which the two checks
  // at the end confirm.
  DestroyNow(Make<NonePlatformManager>());
  EXPECT_THAT(TakeErrors(),
              ElementsAre(HasSubstr("Aready Been Set"), HasSubstr("'None' platform")));
  EXPECT_EQ(BasePlatformManager::Instance(), first);
  EXPECT_TRUE(BasePlatformManager::Initialized());
}

TEST_F(PlatformManager, AsksOnceMoreAfterASilentSignInFailsAndAgainOnlyIfSupportChanged) {
  NoteSignIns();
  NoteEach(PlatformEvents::OnPlatformInitializedEvent, "ready");
  CorePlatformSetup::Setup();
  EXPECT_FALSE(BasePlatformManager::Initialized());
  RunFrames(5);
  // The silent attempt fails, the platform reports itself ready all the same, and one interactive
  // request follows.
  EXPECT_THAT(TakeEvents(), ElementsAre("silent", "ready", "interactive"));
  EXPECT_EQ(Manager().User()->LoggedUserName(), std::nullopt);

  // Support changes between the attempts, so the sign-in below asks once for itself and once more
  // because of the change.
  GamesClient::Current().supported = false;
  Manager().SignIn(false);
  RunFrames(5);
  EXPECT_THAT(TakeEvents(), ElementsAre("interactive", "interactive"));
}

TEST_F(PlatformManager, PlaysOnWithLocalFilesWhenTheGamesClientCannotStart) {
  // Returning true makes the request fail, here only the one that configures the client.
  GamesClient::Current().faultInjector = [](Request asked, auto) {
    return asked == Request::Configure;
  };
  StartSignedIn();
  EXPECT_THAT(TakeErrors(),
              ElementsAre(StartsWith("[GOG] Initialization Error"), "[GPGS] Initialize() failed"));
  Manager().SignIn(false);
  Manager().UnlockAchievement("ACHIEVEMENT_COLD_STEEL");
  Save("user", "mine");
  Manager().SendSavedData();
  Settle();
  EXPECT_FALSE(GamesClient::Current().IsSignedIn());
  EXPECT_EQ(OnDisk("user"), "mine");
  EXPECT_TRUE(Manager().ShowSystemMessageOK("Hello", {}));
}

TEST_F(PlatformManager, FindsAnAchievementAgainAtTheNextSignIn) {
  StartSignedIn();
  Manager().UnlockAchievement("ACHIEVEMENT_COLD_STEEL");
  Manager().UnlockAchievement("ACHIEVEMENT_READY_FOR_BATTLE");
  RunFrames();
  Manager().SignOut();
  // Unlocked while signed out, so it is still reported as not unlocked after the next sign-in,
  // unlike the two from before.
  Manager().UnlockAchievement("ACHIEVEMENT_NIGHTWATCH");
  EXPECT_FALSE(Manager().IsAchievementUnlocked("ACHIEVEMENT_COLD_STEEL"));
  Manager().SignIn(false);
  RunFrames(2);

  EXPECT_TRUE(Manager().IsAchievementUnlocked(FileNames{"", "ACHIEVEMENT_COLD_STEEL"}));
  EXPECT_THAT(PlatformDebug::ListCompleteAchievements(),
              AllOf(StartsWith("Complete:\n-ACHIEVEMENT_TURN_BACK_THE_TIDE: False\n"),
                    HasSubstr("NIGHTWATCH: False"), EndsWith("READY_FOR_BATTLE: True\n")));
  EXPECT_THAT(PlatformDebug::ListStats(), StartsWith("Values:\n-STAT_GOLD_COLLECTED: 0\n"));
}

TEST_F(PlatformManager, ShowsMessagesInTurnAndCarriesOutOnlyTheFirstAnswer) {
  StartPlatform();
  const auto dialog = Manager().Dialog();
  Manager().ShowSystemMessageYESNO("first", Note("yes"), Note("no"));
  Manager().ShowSystemMessageOK("second", [] { Fail("a bad action"); });
  Manager().ShowSystemMessageOK("third", Note("ok"));
  // The first message is on screen and only the other two are waiting.
  EXPECT_EQ(dialog->WiatingMessage(), 2);
  // Option 1 is "no". The answer is only recorded here and carried out in the next frame, so the
  // second choice comes too late.
  dialog->ActivateOption(1);
  dialog->ActivateOption(0);
  EXPECT_THAT(TakeEvents(), IsEmpty());
  RunFrames();
  Answer("second", true);
  // A message with a single action runs it whichever answer is given, hence "ok".
  Answer("third", false);
  EXPECT_THAT(TakeEvents(), ElementsAre("no", "ok"));
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("a bad action")));
  EXPECT_FALSE(Manager().IsShowingMessage());
}

TEST_F(PlatformManager, WithoutAPlatformIsReadyAtOnceAndBlocksTheMenusForAMessage) {
  const auto menus = Make<UIManager>();
  PlatformEvents::OnPlatformGamePauseEvent.Add(
      listener, [this](bool paused) { events.push_back(paused ? "pause" : "go on"); });
  // With no window class of the game available, the manager logs two errors but is still ready
  // straight away.
  const auto manager = Make<NonePlatformManager>();
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("No component"), HasSubstr("GUI fallback")));
  EXPECT_TRUE(BasePlatformManager::Initialized());

  manager->ShowSystemMessageOK("Hello", Note("ok"));
  // While the message is up, both the menus and the event system are blocked. Both must be
  // released once it has been answered.
  EXPECT_TRUE(manager->GUIActive() && menus->blockUIInput && EventSystem::systemBlocked);
  manager->Dialog()->ActivateOption(0);
  RunFrames();
  EXPECT_FALSE(manager->GUIActive() || menus->blockUIInput || EventSystem::systemBlocked);
  // The answer runs before the game is told to go on.
  EXPECT_THAT(TakeEvents(), ElementsAre("pause", "ok", "go on"));
}

TEST_F(PlatformManager, ARoutineWaitsForACallbackAndItsHandlerSeesTheResult) {
  const auto callback = std::make_shared<Callback<int>>();
  callback->SetOnComplete(
      [&](Callback<int>& done) { events.push_back(fmt::to_string(done.Result())); });
  Routine<> waiting = WaitFor(callback);
  callback->SetState(CallbackState::Active);
  EXPECT_TRUE(waiting.Step());
  std::thread([&] {
    // The result is set before the state, because reaching a final state lets the handler run and
    // read it. A failed callback ends the wait just as a successful one would.
    callback->SetResult(-2);
    callback->SetState(CallbackState::Failed);
  }).join();
  EXPECT_FALSE(waiting.Step());
  EXPECT_THAT(TakeEvents(), ElementsAre("-2"));
}

}  // namespace
}  // namespace skerwind
