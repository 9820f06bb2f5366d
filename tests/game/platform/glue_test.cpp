/*
 * Drives the game's glue around the platform layer: texts that follow the language, the forced
 * return to the title scene, the name tag, and the message window drawn by the game itself. The
 * tests build small scenes from YAML or make a manager directly, then act on them through static
 * calls, platform events or posted input. Callbacks append to the fixture's `events`, and the
 * checks compare that list, the logged errors and the label texts. Much of it depends on whether
 * `StartPlatform` has already run, so its place in a test matters.
 */
#include "engine/canvas/events/event_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content.h"
#include "engine/input/input_event.h"
#include "engine/text/localization.h"
#include "game/gameflow/states/stack.h"
#include "game/platform/glue/active_user_menu_forcer.h"
#include "game/platform/glue/core_platform_utils.h"
#include "game/platform/glue/menu_name_ui.h"
#include "game/platform/glue/requests.h"
#include "game/platform/managers/none_platform_manager.h"
#include "game/platform/messages/gui_system_messages.h"
#include "game/platform/messages/platform_random.h"
#include "game/platform/storage/base_storage.h"
#include "game/render/canvas/ui_visibility.h"
#include "platform_test.h"

#include <fstream>

namespace skerwind {
namespace {

using namespace testing;

class PlatformGlue : public PlatformTest {
 protected:
  // Writes the text file below the test's own folder and mounts that folder after the default and
  // baked ones. `Mount` is given the whole list, so the usual texts stay reachable next to the
  // sample.
  void AddTexts(const std::string& language, const std::string& yaml) {
    std::filesystem::create_directories(folder.Path() / "text" / language);
    std::ofstream(folder.Path() / "text" / language / "sample.yaml") << yaml;
    Content::Mount({Content::DefaultFolder(), Content::BakedFolder(), folder.Path()});
    RemountAfterwards();
  }
};

TEST_F(PlatformGlue, KeepsTheStoragesQuestionsInThePlayersLanguage) {
  StartPlatform();
  Localization::SetLanguage("English");
  EXPECT_THAT(BaseStorage::LOCALRETRYSAVEMESSAGE, EndsWith("Try again?"));
  // The same static member is read again after the switch, so a text fixed at its first use would
  // still end in English.
  Localization::SetLanguage("German");
  EXPECT_THAT(BaseStorage::LOCALRETRYSAVEMESSAGE, EndsWith("Erneut versuchen?"));
}

TEST_F(PlatformGlue, TranslatesForThePlatformWithItsParameters) {
  AddTexts("English",
           "SAMPLE: {A: '{[PARAM_1]} {[PARAM_2]}{[CONTROLLER_TYPE]}', B: '{[PARAM_0]}'}");
  // Before the platform starts, the key itself comes back instead of a translation.
  EXPECT_EQ(Requests::GetTextLocalise("SAMPLE/A", {}), "SAMPLE/A");
  StartPlatform();
  // Parameters count from zero: `a` is PARAM_0, which this text does not use, and `b` is PARAM_1.
  // There is no third argument, so PARAM_2 leaves nothing, and the controller type supplies the
  // last word.
  EXPECT_EQ(Requests::GetTextLocalise("SAMPLE/A", {"a", "b"}), "b controller");
  // The arguments of the call above must not linger, or this would give `a`.
  EXPECT_EQ(Localization::ApplyParameters("{[PARAM_0]}"), "");
  // Without an argument the text comes out empty, and that is reported like a missing key, as no
  // text at all.
  EXPECT_EQ(Requests::GetTextLocalise("SAMPLE/B", {}), std::nullopt);
  EXPECT_EQ(Requests::GetTextLocalise("SAMPLE/MISSING", {}), std::nullopt);
}

TEST_F(PlatformGlue, GoesBackToTheTitleWhenAMenuLosesTheMainUser) {
  const auto stack = Spawn(R"(
components: {Stack: {stateMeta: Meta}}
children:
  - name: Meta
    components: {State: }
    children:
      - {name: Title, active: false, components: {State: {exclusive: true}}}
      - {name: Menu, components: {State: , ActiveUserMenuForcer: }}
)");
  // Awakened by hand and with inactive objects included, because Title starts inactive and would
  // otherwise be passed over.
  for (const auto& part : stack->GetComponentsInChildren<IGameSetup>(Inactive::Include)) {
    part->OnGameAwake();
  }
  stack->GetComponent<Stack>()->SetEnabled(false);
  StartPlatform();
  BasePlatformManager::StartGame();
  CorePlatformUtils::onForcePrimUserOut.Add(listener, [this] { events.push_back("out"); });

  // The user joins and is then reported lost twice, yet one `out` is expected: the second loss
  // must not force the player out again.
  for (const bool joined : {true, false, false}) PlatformEvents::MainUserState(joined);
  EXPECT_THAT(TakeEvents(), ElementsAre("out"));
  EXPECT_TRUE(CorePlatformUtils::IsTitleScreenActive());
  EXPECT_FALSE(BasePlatformManager::GameSetup());
}

TEST_F(PlatformGlue, ShowsTheNameTagOnlyOnceThePlatformIsReady) {
  // Records what the tag asks for. It starts out shown, so finding it hidden right after the tag
  // is added proves that the tag did it.
  struct Visibility : Component, IUIVisibility {
    bool IsVisible() const override { return shown; }
    float Alpha() const override { return shown; }
    void SetVisible(bool visible, bool snap) override { shown = visible; }
    bool shown = true;
  };
  const auto object = Spawn("children: [{name: Label, components: {Text: {text: Somebody}}}]");
  const auto visibility = object->AddComponent<Visibility>();
  const auto tag = object->AddComponent<MenuNameUI>();
  EXPECT_FALSE(visibility->shown);
  StartPlatform();
  // Switching the tag off and on makes it look at the platform again, which by now is ready.
  tag->SetEnabled(false);
  tag->SetEnabled(true);
  EXPECT_TRUE(visibility->shown);
  EXPECT_EQ(object->GetComponentInChildren<Text>()->GetText(), "");
}

// A lab or test scene has no state stack, and content may forget a visibility: both only log.
TEST_F(PlatformGlue, AMenuPartWithoutWhatItNeedsLogsRatherThanCrashes) {
  StartPlatform();
  Spawn("components: {ActiveUserMenuForcer: }");
  PlatformEvents::MainUserState(false);
  EXPECT_FALSE(CorePlatformUtils::IsTitleScreenActive());
  EXPECT_THAT(TakeErrors(), Contains(HasSubstr("no title screen")));

  const auto object = Spawn("children: [{name: Label, components: {Text: {text: Somebody}}}]");
  const auto tag = object->AddComponent<MenuNameUI>();
  // `ElementsAre` with one matcher also proves that adding the tag logs nothing else.
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no visibility")));
  tag->SetEnabled(false);
  tag->SetEnabled(true);
  EXPECT_EQ(object->GetComponentInChildren<Text>()->GetText(), "") << "the name is still written";
}

TEST_F(PlatformGlue, ThePlainWindowTakesAClickOrATapWhileTheMenusAreBlocked) {
  platform::Random::SetGameBasedUI(ClassOf<GUISystemMessages>());
  const auto manager = Make<NonePlatformManager>();
  // Finds a label by its text and returns where it stands. A frame runs first so that the window
  // for the current message is there, and a missing label throws, which ends the test before it
  // can click on a wrong spot.
  const auto placeOf = [&](const std::string& label) {
    RunFrames();
    for (const auto& text : manager->GetComponentsInChildren<Text>()) {
      if (text->GetText() == label) return text->transform->Position();
    }
    throw std::runtime_error("no label " + label);
  };
  // The answers capture `body` by copy because they run frames later, long after this lambda has
  // returned.
  const auto ask = [&](const std::string& body) {
    manager->Dialog()->ShowMessage({body, "Aye", [=, this] { events.push_back(body + " aye"); },
                                    "Nay", [=, this] { events.push_back(body + " nay"); }});
  };
  ask("Row?");
  ask("Sail?");

  // Both questions are queued but only the first is on screen, so this is the "Nay" of "Row?". The
  // "Aye" is looked up after that answer, when "Sail?" has taken its place.
  const Vec3 nay = placeOf("Nay");
  PostInput(MouseMoveEvent{nay.x, nay.y});
  PostInput(MouseButtonEvent{PointerButton::Left, true});
  PostInput(MouseButtonEvent{PointerButton::Left, false});
  RunFrames(5);
  const Vec3 aye = placeOf("Aye");
  // A touch that begins is enough for an answer; no end is posted.
  PostInput(TouchEvent{0, TouchPhase::Began, aye.x, aye.y});
  RunFrames(5);
  EXPECT_THAT(TakeEvents(), ElementsAre("Row? nay", "Sail? aye"));
  EXPECT_THAT(manager->GetComponentsInChildren<Text>(), IsEmpty());
}

TEST_F(PlatformGlue, ThePlainWindowTakesTheKeyboardsAndTheGamepadsConfirmAndCancel) {
  platform::Random::SetGameBasedUI(ClassOf<GUISystemMessages>());
  const auto manager = Make<NonePlatformManager>();
  // With one answer the second label is empty but its callback is still passed, so a wrongly
  // chosen second answer would show up as "nay".
  const auto ask = [&](const std::string& body, bool twoAnswers) {
    manager->Dialog()->ShowMessage({body, "Aye", [=, this] { events.push_back(body + " aye"); },
                                    twoAnswers ? "Nay" : "",
                                    [=, this] { events.push_back(body + " nay"); }});
  };
  // Frames run between press and release, so the two are not seen in the same frame, and again
  // afterwards so that the next message is up before the next press.
  const auto press = [](auto down, auto up) {
    PostInput(down);
    RunFrames(2);
    PostInput(up);
    RunFrames(3);
  };
  PostInput(PadConnectedEvent{3});
  RunFrames();
  // All five messages are queued before the first press, and each press answers the one in front:
  // Return and South confirm, Escape and East cancel.
  for (const char* body : {"Row?", "Sail?", "Beach?", "Rest?"}) ask(body, true);
  ask("Landed.", false);

  press(KeyEvent{KeyCode::Return, true}, KeyEvent{KeyCode::Return, false});
  press(KeyEvent{KeyCode::Escape, true}, KeyEvent{KeyCode::Escape, false});
  press(PadEvent{3, PadElement::South, 1}, PadEvent{3, PadElement::South, 0});
  press(PadEvent{3, PadElement::East, 1}, PadEvent{3, PadElement::East, 0});
  // Cancelling a message that has a single answer gives that answer, hence "Landed. aye".
  press(KeyEvent{KeyCode::Escape, true}, KeyEvent{KeyCode::Escape, false});
  EXPECT_THAT(TakeEvents(),
              ElementsAre("Row? aye", "Sail? nay", "Beach? aye", "Rest? nay", "Landed. aye"));
  EXPECT_THAT(manager->GetComponentsInChildren<Text>(), IsEmpty());
}

}  // namespace
}  // namespace skerwind
