/*
 * Plays scripts of input commands into a GameSession, and checks what the game notices, what a
 * screenshot holds and how failures are told. A script is parsed when it is constructed and played
 * by Run, so a bad line fails before a session is needed. The tests that play one open the session
 * first, then add the objects that listen or draw.
 */
#include "lab/run/script.h"

#include <gmock/gmock.h>

#include "engine/core/component.h"
#include "engine/gfx/camera.h"
#include "engine/input/input.h"
#include "engine/text/localization.h"
#include "lab/verb.h"
#include "support/temporary_folder.h"

namespace lab {
namespace {

using namespace engine;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

/// Writes down the input that the game gets.
struct Listener : Component {
  void Update() override {
    const Vec2 at = Input::PointerPosition();
    if (Input::MouseDown(PointerButton::Left)) heard.push_back(fmt::format("down {}", at));
    if (Input::MouseUp(PointerButton::Left)) heard.push_back(fmt::format("up {}", at));
    if (Input::MouseDown(PointerButton::Right)) heard.push_back("right");
    if (Input::WheelNotches() != 0) heard.push_back(fmt::format("wheel {}", Input::WheelNotches()));
    if (Input::KeyDown(KeyCode::Escape)) heard.push_back("escape");
    // Stays true after the first touch, since the finger may be gone again by the time the test
    // looks.
    touched |= !Input::Touches().empty();
  }

  std::vector<std::string> heard;
  bool touched = false;
};

TEST(LabScript, GesturesReachTheGameThroughItsInput) {
  GameSession session({}, GameSession::Drawing::Off);
  const Ref<Listener> listener = SceneObject::Create()->AddComponent<Listener>();
  // Script positions count y down from the top and the game counts up from the bottom: on a screen
  // 720 high, 19 becomes 719 - 19 = 700 and 619 becomes 100. The remark and the blank line must
  // leave no entry.
  Script("drag 10 19 50 619 # down the screen\n\nclick 1 1 right\nwheel -2\nkey Escape", "s")
      .Run(session);
  EXPECT_THAT(listener->heard,
              ElementsAre("down (10, 700)", "up (50, 100)", "right", "wheel -2", "escape"));
  EXPECT_FALSE(listener->touched);
  EXPECT_EQ(session.Finish(), 0);
}

TEST(LabScript, OnAPhoneTheMouseIsAFinger) {
  GameSession session({.device = "phone"}, GameSession::Drawing::Off);
  const Ref<Listener> listener = SceneObject::Create()->AddComponent<Listener>();
  Script("click 10 19", "s").Run(session);
  EXPECT_TRUE(listener->touched);
}

TEST(LabScript, WaitsForAnObjectAndSavesTheScreen) {
  GameSession session;
  const Ref<Camera> camera = SceneObject::Create("Title Screen")->AddComponent<Camera>();
  camera->backgroundColor = kGreen;
  camera->sceneObject->SetActive(false);
  // The call has to fire while the camera's object is inactive, or `until` would never see it
  // appear.
  camera->CallAfter(2, [camera] { camera->sceneObject->SetActive(true); });
  const ::test::TemporaryFolder folder;
  const std::filesystem::path file = folder.Path() / "title.png";
  Script("until Title Screen\nshot " + file.string(), "s").Run(session);
  EXPECT_EQ(Image::LoadPng(file), Image(1280, 720, kGreen));
  // Nothing works on other threads here that waiting in real time could bring.
  session.realPatienceSeconds = 0;
  EXPECT_THAT([&] { Script("\nuntil Never", "s").Run(session); },
              ThrowsMessage<std::runtime_error>(HasSubstr("s:2: 'until Never': waited")));
}

TEST(LabScript, ALineThatMakesNoSenseIsNamedBeforeAnythingRuns) {
  for (const std::string line : {"jump", "wait", "wait -1", "wait soon", "click 1 2 3",
                                 "move 1 2 3", "key Anykey", "pad Turbo", "listen 1"}) {
    // The valid first line shows that one bad line is enough to refuse the whole script.
    EXPECT_THAT([&] { Script("wait 1\n" + line, "s"); },
                ThrowsMessage<UsageError>(HasSubstr("s:2: '" + line + "'")));
  }
}

TEST(LabSession, FailsOnALoggedErrorOrAMissingText) {
  GameSession session({}, GameSession::Drawing::Off);
  Localization::Translate("NO/SUCH/TEXT");
  EXPECT_THAT(session.Faults(), ElementsAre(HasSubstr("NO/SUCH/TEXT")));
  Log::Error("an error that this test expects");
  // Reading the faults does not clear them: the missing text is still there beside the logged
  // error.
  EXPECT_THAT(session.Faults(), testing::SizeIs(2));
  EXPECT_EQ(session.Finish(), 1);
}

}  // namespace
}  // namespace lab
