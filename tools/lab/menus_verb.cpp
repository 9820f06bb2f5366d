/*
 * Drives the game's front end through simulated input and reports what it meets. Stretches
 * register themselves with an order number during static initialisation. MenusVerb reads the
 * options, boots a session and walks the title, then hands over to RunStretches or to the random
 * player; both paths end in WalkQuit and the session's Finish. A stretch starts from the main menu
 * and has to lead back to it, because the next one begins there. MenuWalk turns elements into
 * screen points, chooses pad, finger or mouse from its options, and lets game time pass after a
 * press.
 */
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <random>

#include <fmt/format.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/image.h"
#include "engine/gfx/screen.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/states/state.h"
#include "game/hud/island/touch_pause_button.h"
#include "game/input/menus/ui_manager.h"
#include "game/input/menus/ui_menu.h"
#include "game/input/menus/ui_navigable.h"
#include "game/menus/pause/pause_menu.h"
#include "game/menus/title/account_loader.h"
#include "game/menus/title/main_menu.h"
#include "game/uikit/widgets/button_widget.h"
#include "game/uikit/widgets/widget.h"
#include "lab/game_session.h"
#include "lab/json_line.h"
#include "lab/menu_walk.h"
#include "lab/verb.h"

namespace lab {

using namespace engine;
using skerwind::ButtonWidget;
using skerwind::UIManager;
using skerwind::UIMenu;

namespace {

// Twice the base shot of 1280x720 in both directions, so the layout keeps its 16:9 shape and only
// the scale changes.
constexpr Vec2Int kLargeShotSize{2560, 1440};
/// The most presses of the pad that reaching one button may take.
constexpr int kLongestPadWalk = 24;

// The list is a static inside a function because registrations run during static initialisation,
// in no fixed order between source files. The first caller builds it, whichever file that is.
std::vector<MenuStretch>& Stretches() {
  static std::vector<MenuStretch> stretches;
  return stretches;
}

}  // namespace

// Inserts in front of the first stretch with a higher order, so the list is sorted at every moment
// and equal orders keep the sequence in which they registered. With 80 and 95 present, 90 lands
// between them.
RegisterMenuStretch::RegisterMenuStretch(const MenuStretch& stretch) {
  std::vector<MenuStretch>& stretches = Stretches();
  stretches.insert(std::ranges::upper_bound(stretches, stretch.order, {}, &MenuStretch::order),
                   stretch);
}

MenuWalk::MenuWalk(GameSession& session, Options options)
    : session(session), hands(session), options(std::move(options)) {}

void MenuWalk::Wait(float seconds) { session.Wait(seconds); }

void MenuWalk::Until(std::string_view what, const std::function<bool()>& done, float seconds) {
  session.Until(what, done, seconds);
}

// Gives an empty reference when there is no manager yet or no menu is open, so callers test the
// result before using it.
Ref<UIMenu> MenuWalk::TopMenu() {
  const Ref<UIManager> manager = UIManager::Instance();
  if (!manager || manager->MenuStack().empty()) return {};
  return manager->MenuStack().back();
}

int MenuWalk::Screen(std::string_view name) {
  // A frame drawn on its own, so that its calls and its time are the screen's alone.
  const auto started = std::chrono::steady_clock::now();
  // The step runs inside the timed span together with the shot, and the counts are read straight
  // after, before anything else is drawn.
  session.Step();
  const Image picture = session.Shot();
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
  const DrawCounts counts = Graphics::Counts();
  const int errors = static_cast<int>(session.Faults().size());
  JsonLine()
      .Add("screen", name)
      .Add("device", options.device)
      .Add("pad", options.pad)
      .Add("drawCalls", counts.drawCalls)
      .Add("frameMs", std::round(took.count() * 10) / 10)
      .Add("errors", errors)
      .Print();
  if (!options.shots) return counts.drawCalls;
  const std::string stem =
      fmt::format("menus-{}{}-{}", options.device, options.pad ? "-pad" : "", name);
  picture.SavePng(*options.shots / (stem + ".png"));
  const Vec2Int size = engine::Screen::Size();
  // The large picture needs a new layout before it is drawn, hence the size, then the canvases,
  // then a step. The counts returned at the end were taken earlier and do not include these extra
  // frames.
  engine::Screen::ReportSize(kLargeShotSize, false);
  Canvas::UpdateAll();
  session.Step();
  session.Shot().SavePng(*options.shots / (stem + "-1440.png"));
  // The old size is restored and a frame drawn with it, so that the points computed for the next
  // press belong to the layout the walk is using.
  engine::Screen::ReportSize(size, false);
  Canvas::UpdateAll();
  session.Step();
  return counts.drawCalls;
}

// Gives the centre of an element in input coordinates. The canvases are updated first, as a layout
// changed since the last frame would give an old position.
Vec2 MenuWalk::PointOf(const Ref<SceneObject>& element) const {
  Canvas::UpdateAll();
  const Ref<RectTransform> rect = element->GetComponent<RectTransform>();
  if (!rect) Fail("{} is no element of the interface", element->Name());
  const Vec2 centre = rect->BoundsIn(nullptr).Center();
  // Bounds count y from the bottom and input counts it from the top, starting at 0. On a screen
  // 720 high, a centre at y 100 becomes 720 - 1 - 100 = 619.
  return {centre.x, static_cast<float>(engine::Screen::Height()) - 1 - centre.y};
}

// Finds a button by its localisation term, not its displayed text, so the walk does not depend on
// the language. The first match wins, and buttons without a localised label are passed over.
Ref<ButtonWidget> MenuWalk::Button(std::string_view term) const {
  for (const Ref<ButtonWidget>& button : FindAll<ButtonWidget>()) {
    if (button->localize && button->localize->Term() == term) return button;
  }
  Fail("no button '{}' is on screen", term);
}

// Steers the focus one press at a time, comparing positions anew before each press because a press
// may move both the focus and the layout. It returns as soon as the menu's current navigable is
// the target.
void MenuWalk::FocusByPad(const Ref<skerwind::Widget>& button) {
  const Ref<skerwind::IUINavigable> target = button->Navigable();
  if (!target) Fail("the button '{}' cannot take the focus", button->sceneObject->Name());
  for (int press = 0; press < kLongestPadWalk; ++press) {
    const Ref<UIMenu> menu = TopMenu();
    const Ref<skerwind::IUINavigable> focused = menu ? menu->GetCurrentNavigable() : nullptr;
    if (focused == target) return;
    // Rows stand in columns, so up and down reach them; the first press only shows the focus.
    const Vec2 at = PointOf(button->sceneObject);
    const Vec2 from = focused ? PointOf(focused->GetTransform()->sceneObject) : at;
    // The vertical difference is settled before the horizontal one. With the target at (400, 500)
    // and the focus at (300, 420), Down is pressed first, as y grows downward in these points.
    // Without a focus both points are equal and the choice falls through to Left.
    hands.Pad(at.y > from.y   ? PadElement::Down
              : at.y < from.y ? PadElement::Up
              : at.x > from.x ? PadElement::Right
                              : PadElement::Left);
  }
  Fail("the pad's focus never reached '{}'", button->sceneObject->Name());
}

void MenuWalk::Press(const Ref<skerwind::Widget>& button) {
  if (options.pad) {
    FocusByPad(button);
    hands.Pad(PadElement::South);
  } else if (options.device != "desktop") {
    hands.Tap(PointOf(button->sceneObject));
  } else {
    hands.Click(PointOf(button->sceneObject));
  }
  // What a press opens eases in over a few frames.
  Wait(0.5f);
}

// For elements that are not widgets, such as the touch pause button. There is no pad branch,
// because a bare scene object offers no navigable to focus.
void MenuWalk::Press(const Ref<SceneObject>& element) {
  if (options.device != "desktop") {
    hands.Tap(PointOf(element));
  } else {
    hands.Click(PointOf(element));
  }
  Wait(0.5f);
}

// The Escape key stands for going back on touch devices as well as on the desktop.
void MenuWalk::Back() {
  if (options.pad) {
    hands.Pad(PadElement::East);
  } else {
    hands.Key(KeyCode::Escape);
  }
  Wait(0.5f);
}

namespace {

// Looked up on each call, so it may be empty until the title scene exists.
Ref<skerwind::AccountLoader> Title() { return FindFirst<skerwind::AccountLoader>(); }

}  // namespace

// Being on top of the stack is not enough: the menu must also have the focus, or the next press
// could come too early.
bool MainMenuOnTop() {
  const Ref<UIMenu> top = MenuWalk::TopMenu();
  return top && top.As<skerwind::MainMenu>() && top->IsFocussed();
}

void BootIntoTheMenus(MenuWalk& walk) {
  // Has to be set before Boot, since WalkTitle presses start with the walk's own hands.
  walk.session.pressesStart = false;
  walk.session.Boot();
  WalkTitle(walk);
}

/// The title: its dots while the platform starts, its start button, and the start by the walk's
/// hands (any button of the pad with `--pad`).
void WalkTitle(MenuWalk& walk) {
  // The two waits are in this order because the second one dereferences Title() without a test.
  walk.Until("the title screen", [] { return Title() != nullptr; });
  walk.Until("the start button", [] { return Title()->ShownStart(); });
  walk.Wait(1);
  walk.Screen("title");
  if (walk.options.pad) {
    walk.hands.Pad(PadElement::North);
  } else {
    walk.Press(walk.Button("UI/MAIN_MENU/START"));
  }
  walk.Until("the main menu", MainMenuOnTop);
  walk.Wait(1);
  walk.Screen("main-menu");
}

namespace {

/// Back on the main menu asks whether to leave the game; cancel keeps it, OK ends the run.
void WalkQuit(MenuWalk& walk) {
  // Opens the dialog twice, first to cancel and then to confirm. The wait between them makes sure
  // the second Back reaches the main menu and not the closing dialog.
  walk.Back();
  walk.Screen("quit-dialog");
  walk.Press("UI/COMMON/CANCEL");
  walk.Until("the main menu again", MainMenuOnTop);
  walk.Back();
  walk.Press("UI/COMMON/OK");
  walk.Until("the quit fade", [] { return FindFirst<skerwind::MainMenu>()->Quitting(); });
  walk.Wait(1.2f);
  walk.Screen("quit-fade");
  // The fade has 5 s of game time to end the run. While the storage is still writing, the quit
  // waits for it (a save that fails now can still be put to the player), and the lab's frames
  // outrun the writer's thread by far: those frames count as nothing, up to a hang's length.
  float fadeTime = 0;
  const auto holdStart = std::chrono::steady_clock::now();
  while (!World::IsQuitRequested()) {
    // The time and the hold are both read before the step, so a frame counts toward the fade by
    // the state in which it began.
    const float before = Time::UnscaledNow();
    const bool held = World::IsQuitHeld();
    walk.session.Step();
    if (!held) fadeTime += Time::UnscaledNow() - before;
    if (fadeTime > 5) Fail("the game did not end after the quit fade");
    // The hold is limited by real time, counted from the start of the loop, because game time says
    // nothing about how long the writer's thread needs.
    if (held && std::chrono::steady_clock::now() - holdStart > std::chrono::minutes(2))
      Fail("the storage held the quit for two minutes");
  }
}

/// The credits from the main menu roll white and centred to their end, and the menu comes back.
void WalkCredits(MenuWalk& walk) {
  walk.Press("CREDITS/TITLE");
  // Lets the roll get under way, so that the picture shows text in motion and not the opening.
  walk.Wait(14);
  walk.Screen("credits");
  walk.Until("the end of the credits", MainMenuOnTop, 240);
}

const RegisterMenuStretch kCredits({90, "credits", WalkCredits});

}  // namespace

// True once a level exists, its loading card is gone and it is in one of three states of play. The
// null tests stand before the state tests because the latter dereference the states; a missing
// card counts as closed.
bool LevelInPlay() {
  const Ref<skerwind::IslandGameplayManager> manager = skerwind::IslandGameplayManager::Instance();
  const Ref<skerwind::LoadingScreen> card = skerwind::LoadingScreen::Instance();
  return manager && manager->island() && manager->states && manager->levelPauser &&
         !(card && card->IsOpen()) &&
         (manager->states->Prepare->IsActive() || manager->states->running->IsActive() ||
          manager->states->tutorial->IsActive());
}

namespace {

/// A new campaign's first level, paused as each of the walk's hands pauses it, and left for the
/// main menu, which is all that its unplayed first level offers.
void WalkPause(MenuWalk& walk) {
  walk.Press("UI/MAIN_MENU/PLAY");
  walk.Press("UI/SAVE_LOAD/BEGIN");
  // The card's hint names the controls of the walk's hands.
  walk.Until("the loading card", [] {
    const Ref<skerwind::LoadingScreen> card = skerwind::LoadingScreen::Instance();
    return card && card->IsOpen() && !card->HintTerm().empty();
  });
  walk.Wait(0.5f);
  walk.Screen("loading-card");
  walk.Until("the first level", LevelInPlay, 600);
  walk.Wait(1);
  // Each kind of input has its own way to pause: Start on the pad, the on-screen button for a
  // finger, P on the keyboard.
  if (walk.options.pad) {
    walk.hands.Pad(PadElement::Start);
  } else if (walk.options.device != "desktop") {
    const Ref<skerwind::TouchPauseButton> button = FindFirst<skerwind::TouchPauseButton>();
    if (!button) Fail("a touch device shows no pause button");
    walk.Press(button->sceneObject);
  } else {
    walk.hands.Key(KeyCode::P);
  }
  walk.Until("the pause menu", [] {
    const Ref<skerwind::PauseMenu> menu = FindFirst<skerwind::PauseMenu>();
    return menu && menu->IsFocussed();
  });
  walk.Wait(0.6f);
  walk.Screen("pause-menu");
  // No wait follows, because RunStretches itself waits for the main menu after each stretch.
  walk.Press("UI/CAMPAIGN/EXIT_MAIN");
}

const RegisterMenuStretch kPause({80, "pause", WalkPause});

int RunStretches(MenuWalk& walk, GameSession& session, const std::string& only);

int MenusVerb(std::span<const std::string> arguments) {
  std::vector<std::string> words(arguments.begin(), arguments.end());
  // The host's options, the device among them, are taken from the copied words first; the reader
  // below handles what belongs to this verb.
  HostOptions host = TakeHostOptions(words);
  MenuWalk::Options options;
  options.device = host.device;
  std::string only;
  std::optional<float> minutes;
  unsigned seed = 1;
  OptionReader reader(words);
  while (reader.Next()) {
    const std::string& argument = reader.argument();
    if (argument == "--random") {
      // Keeps a length that was already given: "--minutes 5 --random" plays 5 minutes, "--random"
      // alone 20. A set value is also what selects the random player further down.
      minutes = minutes.value_or(20);
    } else if (argument == "--minutes") {
      minutes = static_cast<float>(WholeNamed(reader.value(), "the minutes"));
    } else if (argument == "--seed") {
      seed = static_cast<unsigned>(Whole(reader.value()));
    } else if (argument == "--pad") {
      options.pad = true;
    } else if (argument == "--shots") {
      options.shots = reader.value();
    } else if (argument == "--stretch") {
      only = reader.value();
    } else {
      reader.Unknown();
    }
  }
  if (options.shots) std::filesystem::create_directories(*options.shots);

  // The random player reads the saves back, so it keeps them in a folder that it knows.
  std::filesystem::path ownFolder;
  if (minutes && host.dataFolder.empty()) {
    // ownFolder is set only here, and so doubles as the mark that the folder may be deleted
    // afterwards. A folder named by the caller is left in place.
    host.dataFolder = ownFolder = std::filesystem::temp_directory_path() /
                                  fmt::format("skerwind-menus-random-{}", std::random_device{}());
    std::filesystem::create_directories(ownFolder);
  }
  int failures = 0;
  {
    // The session lives in a block of its own so that it is gone before its data folder is
    // removed.
    GameSession session(host);
    MenuWalk walk(session, options);
    BootIntoTheMenus(walk);
    if (minutes) {
      failures = WalkAtRandom(walk, host.dataFolder, *minutes, seed);
      if (!MainMenuOnTop()) Fail("the random player found no way back to the main menu");
      WalkQuit(walk);
      failures += session.Finish() != 0;
    } else {
      failures = RunStretches(walk, session, only);
    }
  }
  if (!ownFolder.empty()) {
    // A folder that cannot be removed must not change the run's result, so the error is received
    // and dropped.
    std::error_code ignored;
    std::filesystem::remove_all(ownFolder, ignored);
  }
  return failures == 0 ? 0 : 1;
}

int RunStretches(MenuWalk& walk, GameSession& session, const std::string& only) {
  for (const MenuStretch& stretch : Stretches()) {
    // Commas around both the list and the name make whole names match: "pause,credits" becomes
    // ",pause,credits,", which contains ",pause," but not ",cred,". An empty list walks them all.
    if (!only.empty() &&
        ("," + only + ",").find("," + std::string(stretch.name) + ",") == only.npos)
      continue;
    Log::Info("The walk through the menus: {}", stretch.name);
    stretch.walk(walk);
    walk.Until("the main menu after " + std::string(stretch.name), MainMenuOnTop);
  }
  WalkQuit(walk);
  return session.Finish();
}

const RegisterVerb kVerb(
    {"menus",
     "[--device desktop|phone|tablet] [--pad] [--shots DIR] [--stretch NAMES] [--random] "
     "[--minutes M] [--seed N]",
     "Walks the front end as a new player would, through the real input path: the title and its "
     "start, the main menu, each menu that opens from it and back, and quitting from the main "
     "menu. With --pad only the pad is used, on a phone or tablet only a finger. Prints a line for "
     "each screen with its draw calls, the milliseconds of a drawn frame and the errors logged so "
     "far, and fails on a logged error or a missing text or sound. --shots saves each screen into "
     "DIR at 1280x720 and 2560x1440. --stretch walks only the stretch of that name between the "
     "title "
     "and the quit. --random (or --minutes M, 20 unless given) plays the random player instead: "
     "rounds of a minute in the front end, a level's pause menu and the shop, each followed by "
     "the way back to the main menu, with a line for each round; it fails when there is no way "
     "back, an error is logged, the shop changed a save without a purchase, or a save was lost "
     "or left broken.",
     MenusVerb});

}  // namespace
}  // namespace lab
