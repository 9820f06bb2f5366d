/*
 * Drives the loading screen frame by frame through whole phases and watches what a player would
 * notice: fades, descriptions, hints, focus and clicks. A phase goes from the fade-in through its
 * routines, run while the global loading state is on, to the callback and then the fade-out. Small
 * coroutines stand in for the work; some end, one runs on and one throws, so that each test
 * decides how long the screen stays. Time scale, profile and user settings are global, so the
 * tests that change them put them back. The last test runs a full game session instead and
 * compares pixels.
 */
#include "game/gameflow/loading/loading_screen.h"

#include <set>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/events/pointer_event.h"
#include "engine/canvas/text/text.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/gfx/image.h"
#include "engine/host/window/mouse.h"
#include "engine/input/input_event.h"
#include "engine/text/localization.h"
#include "game/foundation/threads/work_progress.h"
#include "game/gameflow/states/stack.h"
#include "game/input/menus/ui_manager.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_stats.h"
#include "game/profile/records/user_save.h"
#include "game/profile/records/user_settings.h"
#include "lab/game_session.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using testing::ElementsAre;

// Each step is written down before the yield, so a count of 3 with the name a leaves a1, a2 and a3
// over three frames. The name is taken by value because the coroutine outlives the call; the trace
// is only pointed to and must live until the steps are over.
Routine<> Steps(int count, std::string name, std::vector<std::string>* trace) {
  for (int step = 1; step <= count; ++step) {
    trace->push_back(fmt::format("{}{}", name, step));
    co_yield NextFrame{};
  }
}

Routine<> Describe() {
  for (const char* text : {"Charting", "Naming", "Mustering"}) {
    LoadingScreen::UpdateDescription(text);
    co_yield NextFrame{};
  }
}

Routine<> Forever() {
  while (true) co_yield NextFrame{};
}

// A braced vector would copy the routine out of its initializer list, so this one is moved in.
std::vector<Routine<>> Just(Routine<> routine) {
  std::vector<Routine<>> routines;
  routines.push_back(std::move(routine));
  return routines;
}

Routine<> Breaks() {
  co_yield NextFrame{};
  throw std::runtime_error("the island would not build");
}

struct Clickable : Component, IPointerClickHandler {
  REFLECT(Clickable, Component);
  void OnPointerClick(PointerEvent&) override { ++clicks; }
  int clicks = 0;
};
DECLARE(Clickable) {}

class LoadingScreenTest : public test::EngineTest {
 protected:
  // The scene and the screen are members, initialised before this body in the order they are
  // declared. The screen can therefore be found in the spawned scene, and the frame run here
  // already includes both.
  LoadingScreenTest() { RunFrames(); }

  // Looks through inactive parts too, since tests ask about hidden ones, and returns the first of
  // that name. An unknown name gives an empty reference, which Shows and Description use
  // unchecked, so the names must match the spawned scene.
  Ref<Transform> Part(std::string_view name) const {
    for (const Ref<Transform>& part : game->GetComponentsInChildren<Transform>(Inactive::Include)) {
      if (part->Name() == name) return part;
    }
    return {};
  }
  bool Shows(std::string_view name) const { return Part(name)->sceneObject->IsActiveInHierarchy(); }
  bool Loading() const { return Stack::Instance()->stateLoading->IsActive(); }
  Ref<Text> Description() const { return Part("Description")->GetComponent<Text>(); }

  /// The frames from now until the phase has called back.
  int RunPhase(std::string description, std::vector<Routine<>> routines = {}) {
    bool done = false;
    LoadingScreen::BeginLoadingPhase(std::move(description), Action<>(game, [&] { done = true; }),
                                     std::move(routines));
    int frames = 0;
    // The cap turns a phase that never calls back into a result of 10000 frames instead of a test
    // that hangs.
    for (; !done && frames < 10000; ++frames) RunFrames();
    return frames;
  }

  Ref<SceneObject> game = Spawn(R"(
components: {GameSetup: }
children:
  - {name: Menu System, extends: MenuSystem}
  - name: States
    extends: GlobalStates
    children:
      - name: Normal
        children:
          - name: Meta
            children: [{name: Title, children: [{remove: Title Screen}]}]
  - {name: Loading Screen, extends: LoadingScreen}
)");
  Ref<LoadingScreen> screen = LoadingScreen::Instance();
};

TEST_F(LoadingScreenTest, ItIsHiddenUntilAPhaseAndShowsTextOrAPlainBackground) {
  EXPECT_FALSE(Shows("Loading Screen"));
  const struct {
    std::string description;
    bool text, solid;
  } cases[] = {{"Sailing out", true, false}, {"", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    LoadingScreen::BeginLoadingPhase(c.description, {}, {});
    EXPECT_TRUE(Shows("Loading Screen"));
    EXPECT_TRUE(screen->IsOpen());
    EXPECT_EQ(Shows("Text Block"), c.text);
    EXPECT_EQ(Shows("Solid"), c.solid);
    RunFor(1);
    EXPECT_FALSE(Shows("Loading Screen"));
  }
  EXPECT_THAT(TakeInfos(), testing::Contains("LoadingScreen.BeginLoadingPhase Sailing out"));
}

TEST_F(LoadingScreenTest, ItFadesInBeforeTheWorkAndOutAfterIt) {
  const Ref<CanvasGroup> cover = screen->GetComponent<CanvasGroup>();
  std::vector<float> rising, falling;
  bool workStarted = false;
  Stack::Instance()->stateLoading->OnActivate.Add([&] { workStarted = true; });
  bool done = false;
  LoadingScreen::BeginLoadingPhase("Sailing out", Action<>(game, [&] { done = true; }), {});
  while (!workStarted) {
    rising.push_back(cover->alpha);
    RunFrames();
  }
  // Alpha is kept only once the callback has run, which leaves out the frames of full cover and
  // records just the way down.
  while (Shows("Loading Screen")) {
    if (done) falling.push_back(cover->alpha);
    RunFrames();
  }
  // A few frames each way at thirty a second: seen, but never in the way.
  EXPECT_GE(rising.size(), 4u);
  EXPECT_LE(rising.size(), 15u);
  EXPECT_TRUE(std::ranges::is_sorted(rising));
  EXPECT_LT(rising.front(), 0.5f);
  EXPECT_EQ(cover->alpha, 0);
  EXPECT_GE(falling.size(), 4u);
  EXPECT_TRUE(std::ranges::is_sorted(falling, std::greater<>()));
  EXPECT_GT(falling.front(), 0.5f);
}

TEST_F(LoadingScreenTest, WhileUpItKeepsTheFocusAndTheBackKeyNeitherClosesItNorReachesBelow) {
  const Ref<UIMenu> below = Spawn("components: {UIMenu: }")->GetComponent<UIMenu>();
  const Ref<UIManager> manager = UIManager::Instance();
  below->OpenMenu();
  std::vector<std::string> trace;
  bool done = false;
  LoadingScreen::BeginLoadingPhase("Sailing out", Action<>(game, [&] { done = true; }),
                                   Just(Steps(20, "a", &trace)));
  const Ref<UIMenu> later = Spawn("components: {UIMenu: }")->GetComponent<UIMenu>();
  later->OpenMenu();
  EXPECT_EQ(manager->ActiveMenu(), screen);
  EXPECT_FALSE(later->IsFocussed());

  PostInput(KeyEvent{KeyCode::Escape, true});
  PostInput(KeyEvent{KeyCode::Escape, false});
  while (HasPendingInput()) RunFrames();
  EXPECT_TRUE(screen->IsOpen());
  EXPECT_TRUE(below->IsOpen());
  EXPECT_TRUE(later->IsOpen());
  while (!done) RunFrames();
  // Focus goes to the menu opened last, although it was opened while the screen held the focus and
  // had not had it before.
  EXPECT_EQ(manager->ActiveMenu(), later);
  EXPECT_TRUE(later->IsFocussed());
}

TEST_F(LoadingScreenTest, RoutinesRunOneStepAFrameWhileTheLoadingStateIsOn) {
  std::vector<std::string> trace;
  std::vector<Routine<>> routines;
  routines.push_back(Steps(3, "a", &trace));
  // An empty routine between two real ones must be passed over without stopping the rest.
  routines.emplace_back();
  routines.push_back(Steps(3, "b", &trace));
  bool loadingDuringWork = false;
  Stack::Instance()->stateLoading->OnActivate.Add([&] { loadingDuringWork = trace.empty(); });

  // Six steps at one a frame, with the fade-in before them, take at least 8 frames. The trace
  // shows that the second routine starts when the first is through, not beside it.
  EXPECT_GE(RunPhase("Sailing out", std::move(routines)), 8);
  EXPECT_THAT(trace, ElementsAre("a1", "a2", "a3", "b1", "b2", "b3"));
  EXPECT_TRUE(loadingDuringWork);
  EXPECT_FALSE(Loading());
  EXPECT_FALSE(screen->IsOpen());
  RunFor(0.5f);
  EXPECT_FALSE(Shows("Loading Screen"));
}

TEST_F(LoadingScreenTest, APhaseBegunAsTheLastClosesKeepsItsTextAndSlidesTheNewOneIn) {
  std::vector<float> incomingHeights;
  bool secondDone = false;
  LoadingScreen::BeginLoadingPhase("Sailing out",
                                   Action<>(game,
                                            [&] {
                                              // Begun from inside the first phase's callback, so
                                              // the screen has had no frame to fade out and must
                                              // carry on with the new text.
                                              LoadingScreen::BeginLoadingPhase(
                                                  "Landing",
                                                  Action<>(game, [&] { secondDone = true; }), {});
                                            }),
                                   {});
  for (int frame = 0; frame < 1000 && !secondDone; ++frame) {
    RunFrames();
    for (const Ref<Text>& text : Part("Description Frame")->GetComponentsInChildren<Text>()) {
      // The new text rides on a second label in the frame, apart from the main one. Its height is
      // sampled each frame: it starts below -50 and never sinks, and in the end the main label
      // holds the text.
      if (text != Description() && text->GetText() == "Landing") {
        incomingHeights.push_back(text->transform->LocalPosition().y);
      }
    }
  }
  ASSERT_TRUE(secondDone);
  ASSERT_GE(incomingHeights.size(), 20u);
  EXPECT_LT(incomingHeights.front(), -50);
  EXPECT_TRUE(std::ranges::is_sorted(incomingHeights));
  EXPECT_EQ(Description()->GetText(), "Landing");
}

TEST_F(LoadingScreenTest, QueuedDescriptionsAreAllShownBeforeTheScreenGoes) {
  std::vector<std::string> shown;
  bool done = false;
  LoadingScreen::BeginLoadingPhase("Sailing out", Action<>(game, [&] { done = true; }),
                                   Just(Describe()));
  const float start = Time::UnscaledNow();
  while (!done) {
    RunFrames();
    if (shown.empty() || shown.back() != Description()->GetText()) {
      shown.push_back(Description()->GetText());
    }
  }
  EXPECT_THAT(shown, ElementsAre("Sailing out", "Charting", "Naming", "Mustering"));
  // Four texts mean three swaps, each given one slide of 1 / kSwapSpeed and at least 0.1 seconds
  // more. At a speed of 2, say, that makes 3 * (0.5 + 0.1), or 1.8 seconds in all.
  EXPECT_GE(Time::UnscaledNow() - start, 3 * (1 / LoadingScreen::kSwapSpeed + 0.1f));
}

TEST_F(LoadingScreenTest, HintsTurnOverOnRealTimeWithoutRepeating) {
  // With game time stopped, hints can turn over only on unscaled time. The 1200 frames below are
  // forty seconds, and 4 to 6 hints including the first mean 3 to 5 changes.
  Time::SetScale(0);
  LoadingScreen::BeginLoadingPhase("Sailing out", {}, Just(Forever()));
  std::vector<std::string> hints{screen->HintTerm()};
  for (int frame = 0; frame < 30 * 40; ++frame) {
    RunFrames();
    if (screen->HintTerm() != hints.back()) hints.push_back(screen->HintTerm());
  }
  EXPECT_FALSE(hints.front().empty());
  EXPECT_GE(hints.size(), 4u);
  EXPECT_LE(hints.size(), 6u);
  for (const std::string& hint : hints) EXPECT_TRUE(hint.starts_with("HINTS")) << hint;
  Time::SetScale(1);
}

// A desktop player is never told to tap, nor a phone's to right-click, nor a pad's to click; and no
// hint speaks of the map or its shop before the player has been there. Each deck is dealt whole.
TEST_F(LoadingScreenTest, HintsNameTheControlsOfThePlayersDeviceAndOnlyWhatTheGameOffers) {
  enum class Device { Touch, Pointer, Pad };
  enum class Progress { New, WonALevel, MapTurned };
  const struct {
    Device device;
    Progress progress;
    std::string_view controls;
    bool betweenRaids;
  } cases[] = {
      {Device::Touch, Progress::New, "HINTS_TOUCH", false},
      {Device::Pointer, Progress::New, "HINTS_POINTER", false},
      {Device::Pad, Progress::New, "HINTS_PAD", false},
      {Device::Pad, Progress::WonALevel, "HINTS_PAD", true},
      {Device::Pointer, Progress::WonALevel, "HINTS_POINTER", true},
      {Device::Touch, Progress::MapTurned, "HINTS_TOUCH", true},
      // A touch setting does not hold against a pad in the hand.
      {Device::Pad, Progress::MapTurned, "HINTS_PAD", true},
  };
  PostInput(PadConnectedEvent{1});
  RunFrames();
  Time::SetScale(0);
  // A hint every 0.2 seconds, or 6 frames, gives about 300 over the 1800 frames of a case, so that
  // whole decks can be dealt.
  screen->hintUpdateTime = 0.2f;
  float mouseX = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} {}", c.controls, static_cast<int>(c.progress)));
    Profile::userSettings = std::make_shared<UserSettings>();
    Profile::userSettings->SetCursorBehaviour(c.device == Device::Pointer
                                                  ? UserSettings::CursorBehaviour::TwoButton
                                                  : UserSettings::CursorBehaviour::Touch);
    if (c.device == Device::Pad) {
      // Pressing and releasing a button makes the pad the device last used. The other cases move
      // the mouse instead, 10 further each time so that it is a real move.
      PostInput(PadEvent{1, PadElement::North, 1});
      PostInput(PadEvent{1, PadElement::North, 0});
    } else {
      PostInput(MouseMoveEvent{mouseX += 10, 100});
    }
    RunFrames(2);
    Profile::userSave = std::make_shared<UserSave>();
    // Either one island defended or one turn of the map is enough to bring the between-raids hints
    // in. Both records are made anew for each case, so that no progress carries over from the one
    // before.
    Profile::userSave->stats->islandsDefended = c.progress == Progress::WonALevel ? 1 : 0;
    Profile::campaign = std::make_shared<CampaignSave>();
    Profile::campaign->turnCount = c.progress == Progress::MapTurned ? 1 : 0;

    std::set<std::string> dealt;
    for (std::string_view deck : {std::string_view("HINTS"), c.controls}) {
      for (std::string& term : Localization::TermsIn(deck)) dealt.insert(std::move(term));
    }
    if (c.betweenRaids) {
      for (std::string& term : Localization::TermsIn("HINTS_BETWEEN_RAIDS"))
        dealt.insert(std::move(term));
    }
    std::vector<std::string> trace;
    std::set<std::string> seen;
    const int frames = 30 * 60;
    LoadingScreen::BeginLoadingPhase("Sailing out", {}, Just(Steps(frames, "", &trace)));
    // The extra 60 frames, two seconds, cover the fades around the 1800 steps, so the screen is
    // closed again when the loop ends.
    for (int frame = 0; frame < frames + 60; ++frame) {
      RunFrames();
      seen.insert(screen->HintTerm());
    }
    ASSERT_FALSE(screen->IsOpen()) << "the next case opens the screen afresh";
    EXPECT_EQ(seen, dealt);
  }
  Profile::userSettings = {};
  Profile::userSave = {};
  Profile::campaign = {};
  Time::SetScale(1);
}

TEST_F(LoadingScreenTest, ItTakesEveryPressFromItsFirstFrame) {
  const Ref<Clickable> behind = Spawn(R"(
components: {Canvas: , CanvasScaler: }
children: [{name: Button, rect: Fill, components: {Image: , Clickable: }}]
)")
                                    ->GetComponentInChildren<Clickable>();
  Mouse mouse;
  const auto click = [&] {
    mouse.Move({640, 360});
    RunFrames();
    mouse.Press(PointerButton::Left, true);
    RunFrames();
    mouse.Press(PointerButton::Left, false);
    RunFrames();
  };
  // Shows that the button can be hit at all; without it the unchanged count below would prove
  // little.
  click();
  EXPECT_EQ(behind->clicks, 1);
  // No frame is run before the next click begins, so the cover has barely started to fade in when
  // the press arrives.
  LoadingScreen::BeginLoadingPhase("", {}, Just(Forever()));
  click();
  EXPECT_EQ(behind->clicks, 1);
}

TEST_F(LoadingScreenTest, AFailingRoutineLeavesTheScreenUpAndNeverCallsBack) {
  bool done = false;
  LoadingScreen::BeginLoadingPhase("Sailing out", Action<>(game, [&] { done = true; }),
                                   Just(Breaks()));
  RunFor(2);
  EXPECT_FALSE(done);
  EXPECT_TRUE(Loading());
  EXPECT_TRUE(Shows("Loading Screen"));
  // The exception ends up as one logged error, while the loading state stays on and the callback
  // is withheld, so nothing that waits for the callback goes ahead on half-done work.
  EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(LoadingScreenTest, ATrackedLoadIsReportedStuckOnlyOnceItsWorkStandsStill) {
  LoadingScreen::BeginLoadingPhaseWithTrackedTime("Charting", {}, Just(Forever()));
  // Islands that build on a busy machine take a step now and then: slow, but not stuck, however
  // far game time runs ahead of them.
  for (int step = 0; step < 4; ++step) {
    // Four stretches of 20 seconds add up to 80, well past the limit, but each note of progress
    // starts the count anew. After the last one, 34 seconds are still quiet and 36 are not.
    RunFor(20);
    WorkProgress::Note();
  }
  EXPECT_THAT(TakeErrors(), testing::IsEmpty());
  RunFor(34);
  EXPECT_THAT(TakeErrors(), testing::IsEmpty());
  RunFor(2);
  EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("stuck")));
  // It goes on reporting while nothing moves, once each stretch.
  RunFor(36);
  EXPECT_EQ(TakeErrors().size(), 1u);
}

/// How far `midway` has come from `from` towards `to`, by the channel that changes most.
float ShareOfTheWay(Color32 from, Color32 midway, Color32 to) {
  // Signed spans let the division work for darkening as well. From (200, 100, 50) by (150, 90, 50)
  // to (100, 80, 60) they are -100, -20 and 10, so red counts and -50 / -100 gives 0.5. If from
  // and to are equal the divisor is zero and the result is NaN or infinite, so the two colours
  // must differ.
  const std::array<int, 3> spans{to.r - from.r, to.g - from.g, to.b - from.b};
  const std::array<int, 3> gone{midway.r - from.r, midway.g - from.g, midway.b - from.b};
  size_t widest = 0;
  for (size_t channel = 1; channel < 3; ++channel) {
    if (std::abs(spans[channel]) > std::abs(spans[widest])) widest = channel;
  }
  return static_cast<float>(gone[widest]) / static_cast<float>(spans[widest]);
}

TEST(LoadingScreenPicture, ItFadesInOverTheTitleAndCoversItWithItsText) {
  lab::GameSession session;
  session.Boot();
  session.pressesStart = false;
  session.Until("the title", [] {
    const Ref<Stack> stack = Stack::Instance();
    return stack && stack->startState->sceneObject->IsActiveInHierarchy();
  });
  // The boot screen stays over the title until the scenes that load on their own thread are in.
  session.Until("the boot screen to go", [] { return !Scene::Find("Boot"); });
  session.Wait(1);
  const Image title = session.Shot();
  LoadingScreen::BeginLoadingPhase("Charting the skerries", {}, Just(Forever()));
  // Two steps land inside the fade, which takes at least 4 frames by the fade test above; a second
  // later it is over.
  session.Step();
  session.Step();
  const Image midway = session.Shot();
  session.Wait(1);
  const Image covered = session.Shot();

  // Beside the text block, where the title's panel was, and in the middle of the text block.
  for (const Vec2& point : {Vec2(640, 560), Vec2(200, 360)}) {
    SCOPED_TRACE(fmt::format("{}", point));
    const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
    EXPECT_GT(ShareOfTheWay(title.At(x, y), midway.At(x, y), covered.At(x, y)), 0.1f);
    EXPECT_LT(ShareOfTheWay(title.At(x, y), midway.At(x, y), covered.At(x, y)), 0.9f);
  }
  EXPECT_EQ(session.Finish(), 0);
}

}  // namespace
}  // namespace skerwind
