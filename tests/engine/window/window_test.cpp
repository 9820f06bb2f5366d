// The only tests that open a real window. They wait for outcomes, never for a length of time.
#include "engine/host/window/window.h"

#include <gmock/gmock.h>

#include "engine/core/world.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/displays.h"
#include "engine/gfx/screen.h"
#include "engine/host/file_system.h"
#include "engine/host/window/scripted_pad.h"
#include "engine/host/window/virtual_pad.h"
#include "engine/input/input.h"
#include "engine/window/x_window.h"
#include "support/child_process.h"
#include "support/temporary_folder.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using ::test::ChildProcess;
using testing::HasSubstr;

/// Only a failing test ever waits this long.
constexpr auto kPatience = 120s;

bool Eventually(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

class RealWindow : public testing::Test {
 protected:
  explicit RealWindow(const char* screens = "-screen 0 1400x900x24")
      : server(fmt::format("sh -c 'exec Xvfb -displayfd 1 -noreset {} 2>/dev/null'", screens)) {}

  void SetUp() override {
    // The server writes its number, on a line of its own, once it takes connections.
    ASSERT_TRUE(Eventually([&] { return server.Output().ends_with('\n') || server.ExitCode(); }));
    display = fmt::format(":{}", std::stoi(server.Output()));
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }

  static std::string Xdotool(const std::string& arguments) {
    ChildProcess xdotool("xdotool " + arguments);
    xdotool.Wait();
    return xdotool.Output();
  }

  /// 0 while there is none.
  static unsigned long FindWindow() {
    return std::strtoul(Xdotool("search --onlyvisible --name '^Skerwind$'").c_str(), nullptr, 10);
  }

  ChildProcess server;
  std::string display;
};

/// Near enough to a colour of the title picture's sea, and far from the boot screen's linen.
bool IsSea(std::optional<uint32_t> pixel) {
  if (!pixel) return false;
  const int red = *pixel >> 16, green = (*pixel >> 8) & 0xFF, blue = *pixel & 0xFF;
  return red < 90 && green > red + 20 && blue > red + 20;
}

TEST_F(RealWindow, TheGamePassesItsBootScreenTakesTheMouseAndExitsCleanlyWhenClosed) {
  const ::test::TemporaryFolder data;
  ChildProcess game(
      fmt::format("{} --data-dir '{}'", ChildProcess::Built("skerwind"), data.Path().string()));
  unsigned long window = 0;
  ASSERT_TRUE(Eventually([&] { return (window = FindWindow()) || game.ExitCode(); }));
  ASSERT_FALSE(game.ExitCode()) << game.Output();

  // The title card's sea fills the bottom of the screen once the boot screen has gone.
  ASSERT_TRUE(Eventually([&] {
    window = FindWindow();
    return IsSea(::test::ReadPixel(display, window, 640, 690)) || game.ExitCode();
  })) << game.Output();
  for (const char* gesture :
       {"mousemove --window {} 20 20 click 1", "mousemove --window {} 640 360", "click 3",
        "click 4", "mousedown 1 mousemove --window {} 700 400 mouseup 1"}) {
    Xdotool(fmt::format(fmt::runtime(gesture), window));
  }
  // A window made tiny or put away must not stop the game.
  Xdotool(fmt::format("windowsize {} 1 1", window));
  Xdotool(fmt::format("windowminimize {}", window));
  Xdotool(fmt::format("windowsize {} 1280 720", window));
  ASSERT_FALSE(game.ExitCode()) << game.Output();
  EXPECT_THAT(game.Output(), HasSubstr("The first frame was shown"));

  // While it starts, SDL may replace its window; only the one that stays can be closed.
  ASSERT_TRUE(Eventually([&] {
    if (const unsigned long shown = FindWindow()) ::test::AskWindowToClose(display, shown);
    return game.ExitCode().has_value();
  }));
  EXPECT_EQ(game.Wait(), 0) << game.Output();
}

/// The upgrade shop's backdrop, a dark sea green, and not the test bed's black.
bool IsShopBackdrop(std::optional<uint32_t> pixel) {
  if (!pixel) return false;
  const int red = *pixel >> 16, green = (*pixel >> 8) & 0xFF;
  return green > 30 && green > red + 15;
}

TEST_F(RealWindow, TheUpgradeTestBedOpensTheShopOnKeysSidewaysOrDownAndClosesItOnAClick) {
  const ::test::TemporaryFolder data;
  ChildProcess game(fmt::format("{} --dev --scene UpgradesTestbed --data-dir '{}'",
                                ChildProcess::Built("skerwind"), data.Path().string()));
  unsigned long window = 0;
  ASSERT_TRUE(Eventually([&] {
    window = FindWindow();
    return (window && game.Output().find("The first frame was shown") != std::string::npos) ||
           game.ExitCode();
  }));
  ASSERT_FALSE(game.ExitCode()) << game.Output();
  const auto shopShown = [&] {
    return IsShopBackdrop(::test::ReadPixel(display, window, 640, 400));
  };
  ASSERT_FALSE(shopShown());
  // The bench's one button, at its place in the window.
  const std::string clickButton = fmt::format("mousemove --window {} 345 590 click 1", window);
  // The first key after the mouse only brings the focus back to the button, so keep pressing.
  const auto pressUntil = [&](const std::string& gesture, bool shown) {
    return Eventually([&] {
      Xdotool(gesture);
      std::this_thread::sleep_for(100ms);
      return shopShown() == shown || game.ExitCode();
    });
  };
  for (const char* key : {"Left", "Right", "Down"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(pressUntil(fmt::format("key --window {} {}", window, key), true));
    EXPECT_TRUE(pressUntil(clickButton, false));
  }
  for (int i = 0; i < 4; ++i) {
    Xdotool(fmt::format("key --window {} Up", window));
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_FALSE(shopShown()) << "up leaves the shop shut";
  ASSERT_FALSE(game.ExitCode()) << game.Output();
  ASSERT_TRUE(Eventually([&] {
    if (const unsigned long shown = FindWindow()) ::test::AskWindowToClose(display, shown);
    return game.ExitCode().has_value();
  }));
  EXPECT_EQ(game.Wait(), 0) << game.Output();
}

TEST_F(RealWindow, MouseKeysAndResizingReachTheEngine) {
  Window window("Skerwind");
  const auto frameWith = [&](const std::function<bool()>& outcome) {
    return Eventually([&] { return window.RunFrame(), outcome(); });
  };
  unsigned long id = 0;
  ASSERT_TRUE(frameWith([&] { return (id = FindWindow()) != 0; }));

  Xdotool(fmt::format("mousemove --window {} 100 19 click 3", id));
  ASSERT_TRUE(frameWith([] { return Input::MouseDown(PointerButton::Right); }));
  EXPECT_EQ(Input::PointerPosition(), Vec2(100, 700));

  Xdotool("keydown Escape");
  EXPECT_TRUE(frameWith([] { return Input::KeyDown(KeyCode::Escape); }));

  Xdotool(fmt::format("windowsize {} 400 300", id));
  EXPECT_TRUE(frameWith([] { return Screen::Size() == Vec2Int(400, 300); }));

  ::test::AskWindowToClose(display, id);
  EXPECT_TRUE(frameWith(World::IsQuitRequested));
  World::Shutdown();
}

/// The size chosen in the settings is kept for the next start; a damaged note of it is forgotten.
TEST_F(RealWindow, TheWindowOpensAtTheSizeChosenLastTime) {
  const ::test::TemporaryFolder data;
  FileSystem::SetPersistentFolder(data.Path());
  const auto note = [&](std::string_view text) {
    FileSystem::Replace(data.Path() / "window",
                        ByteSpan(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  };
  note("1000 640 0\n");
  {
    Window window("Skerwind");
    EXPECT_TRUE(
        Eventually([&] { return window.RunFrame(), Screen::Size() == Vec2Int(1000, 640); }));
    Screen::SetResolution(1200, 700, false);
    EXPECT_TRUE(
        Eventually([&] { return window.RunFrame(), Screen::Size() == Vec2Int(1200, 700); }));
    World::Shutdown();
  }
  const std::optional<Bytes> kept = FileSystem::Read(data.Path() / "window");
  ASSERT_TRUE(kept);
  EXPECT_EQ(std::string(kept->begin(), kept->end()), "1200 700 0\n");
  note("twelve hundred");
  Screen::SetResolution(900, 600, false);
  {
    Window window("Skerwind");
    window.RunFrame();
    EXPECT_EQ(Screen::Size(), Vec2Int(900, 600));
    World::Shutdown();
  }
  FileSystem::SetPersistentFolder({});
}

TEST_F(RealWindow, AVirtualPadComesInAsAPadAndItsPressesAndSticksReachTheEngine) {
  Window window("Skerwind");
  const auto frameWith = [&](const std::function<bool()>& outcome) {
    return Eventually([&] { return window.RunFrame(), outcome(); });
  };
  const auto pad = [] { return Input::Pads().empty() ? nullptr : &Input::Pads().front(); };
  {
    VirtualPad virtualPad;
    ASSERT_TRUE(frameWith([&] { return pad() != nullptr; }));
    virtualPad.SetButton(PadElement::Down, true);
    EXPECT_TRUE(frameWith([&] { return pad()->WentDown(int(PadElement::Down)); }));
    virtualPad.SetButton(PadElement::Down, false);
    EXPECT_TRUE(frameWith([&] { return pad()->WentUp(int(PadElement::Down)); }));
    // Up on the stick is up for the game too.
    virtualPad.SetAxis(PadElement::LeftY, 1);
    EXPECT_TRUE(frameWith([&] { return pad()->Value(int(PadElement::LeftY)) > 0.99f; }));
  }
  // Unplugged, it is gone after a frame in which it is seen going.
  EXPECT_TRUE(frameWith([&] { return pad() == nullptr; }));
  World::Shutdown();
}

// A pad that comes in with a button already held, or a stick leant, as a script's first line does
// before the window has opened the new pad: the game hears the press and the stick all the same.
TEST_F(RealWindow, ANewPadsFirstPressReachesTheEngineEvenWhenItCameWithThePlug) {
  Window window("Skerwind");
  const auto frameWith = [&](const std::function<bool()>& outcome) {
    return Eventually([&] { return window.RunFrame(), outcome(); });
  };
  const auto pad = [] { return Input::Pads().empty() ? nullptr : &Input::Pads().front(); };
  VirtualPad virtualPad;
  virtualPad.SetButton(PadElement::South, true);
  virtualPad.SetAxis(PadElement::LeftX, -1);
  ASSERT_TRUE(frameWith([&] { return pad() != nullptr; }));
  EXPECT_TRUE(frameWith([&] { return pad()->IsHeld(int(PadElement::South)); }));
  EXPECT_LT(pad()->Value(int(PadElement::LeftX)), -0.99f);
  virtualPad.SetButton(PadElement::South, false);
  EXPECT_TRUE(frameWith([&] { return pad()->WentUp(int(PadElement::South)); }));
  World::Shutdown();
}

// A script writes a line at a time, the last one before its end.
TEST_F(RealWindow, AScriptedPadPlaysTheLinesAddedToItsFile) {
  Window window("Skerwind");
  const auto frameWith = [&](const std::function<bool()>& outcome) {
    return Eventually([&] { return window.RunFrame(), outcome(); });
  };
  const auto pad = [] { return Input::Pads().empty() ? nullptr : &Input::Pads().front(); };
  const ::test::TemporaryFolder folder;
  const std::string path = (folder.Path() / "pad").string();
  const auto write = [&](const char* text) {
    std::FILE* file = std::fopen(path.c_str(), "a");
    std::fputs(text, file);
    std::fclose(file);
  };
  {
    ScriptedPad scripted(path);
    scripted.Poll();  // no file yet
    ASSERT_TRUE(frameWith([&] { return pad() != nullptr; }));
    write("South 1\nLeftX -0");
    scripted.Poll();
    EXPECT_TRUE(frameWith([&] { return pad()->WentDown(int(PadElement::South)); }));
    write(".5\nnonsense\nSouth 0\n");
    scripted.Poll();
    EXPECT_TRUE(frameWith([&] { return pad()->WentUp(int(PadElement::South)); }));
    EXPECT_LT(pad()->Value(int(PadElement::LeftX)), -0.3f) << "half left, less its dead zone";
  }
  World::Shutdown();
}

/// Two monitors. The server puts both screens at the same corner, so the second is the larger: a
/// window filling it has its centre off the first, as on a desk where the monitors stand apart.
class TwoMonitors : public RealWindow {
 protected:
  TwoMonitors() : RealWindow("-screen 0 640x360x24 -screen 1 1280x720x24") {}
};

bool IsRed(std::optional<uint32_t> pixel) { return pixel == 0xFF0000u; }

TEST_F(TwoMonitors, ACameraOnTheSecondDisplayFillsAWindowOfItsOwnThereOnceItIsActivated) {
  Window window("Skerwind");
  const auto frameWith = [&](const std::function<bool()>& outcome) {
    return Eventually([&] { return window.RunFrame(), outcome(); });
  };
  EXPECT_EQ(Displays::Count(), 2);
  const Ref<Camera> camera = SceneObject::Create("Filming")->AddComponent<Camera>();
  camera->targetDisplay = 1;
  camera->cullingMask = LayerMask{0};
  camera->backgroundColor = Color(1, 0, 0, 1);
  window.RunFrame();
  EXPECT_FALSE(IsRed(::test::ReadScreenPixel(display, 1, 640, 360))) << "not yet activated";

  Displays::Activate(1);
  EXPECT_TRUE(frameWith([&] { return IsRed(::test::ReadScreenPixel(display, 1, 640, 360)); }));
  EXPECT_TRUE(IsRed(::test::ReadScreenPixel(display, 1, 1279, 719))) << "it fills the display";
  EXPECT_EQ(Displays::Size(1), Vec2Int(1280, 720));
  EXPECT_FALSE(IsRed(::test::ReadScreenPixel(display, 0, 320, 180))) << "the screen keeps its own";
  World::Shutdown();
}

TEST(GameProgram, SaysWhatIsWrongAndFails) {
  const struct {
    std::string arguments, message;
    int exitCode;
  } cases[] = {{"", "skerwind: There is no display to open a window on.\n", 1},
               {"--dev", "skerwind: There is no display to open a window on.\n", 1},
               {"--seed 3", "unknown option '--seed'\n\nusage:", 2},
               {"--fast", "unknown option '--fast'\n\nusage:", 2},
               {"--device toaster", "unknown device 'toaster'", 2},
               {"--data-dir", "--data-dir needs a value", 2},
               {"--dev --scene Upgrades", "--scene needs a valid value", 2},
               {"--scene", "--scene needs a valid value", 2}};
  for (const auto& c : cases) {
    ChildProcess game(fmt::format("env -u DISPLAY -u SDL_VIDEODRIVER WAYLAND_DISPLAY=none {} {}",
                                  ChildProcess::Built("skerwind"), c.arguments));
    EXPECT_EQ(game.Wait(), c.exitCode) << c.arguments;
    EXPECT_THAT(game.Output(), HasSubstr(c.message));
  }
}

}  // namespace
}  // namespace engine
