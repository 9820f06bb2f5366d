/*
 * The `cinecam` verb: goes into a campaign's first level, plugs in two pads, switches the filming
 * camera on and steers it with the second pad through a fixed list of moves. After each move it
 * waits, prints the camera's state as a JSON line and, if asked, saves pictures. The moves build
 * on one another, since the camera is not put back between them. The order of the setup matters
 * too: the window comes before the campaign, and the pads before the camera.
 */
#include <fmt/format.h>

#include <filesystem>
#include <optional>

#include "engine/canvas/graphics/raw_image.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gfx/displays.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/image.h"
#include "engine/gfx/render_texture.h"
#include "engine/host/window/window.h"
#include "engine/input/input_player.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/world/camera/cinematic_camera.h"
#include "lab/campaign_start.h"
#include "lab/game_session.h"
#include "lab/json_line.h"
#include "lab/player.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

// These are numbers of pads, while `kFilmingPlayer` below is the number of a player. Which player
// holds which pad is for the game to settle, and the report shows it.
constexpr int kGamePad = 0;
constexpr int kFilmingPad = 1;
constexpr int kFilmingPlayer = 1;  ///< As the filming camera's template sets it.

struct Options {
  int seed = 1;
  std::optional<std::filesystem::path> shots;
  bool window = false;
};

Options ParseOptions(std::span<const std::string> arguments) {
  Options options;
  OptionReader reader(arguments);
  while (reader.Next()) {
    if (reader.argument() == "--seed") {
      options.seed = Whole(reader.value());
    } else if (reader.argument() == "--shots") {
      options.shots = reader.value();
    } else if (reader.argument() == "--window") {
      // This option takes no value, so `value()` is not asked for here.
      options.window = true;
    } else {
      reader.Unknown();
    }
  }
  return options;
}

// Gives the pad numbers with commas between them, such as "0,1", or an empty text for a player
// without pads.
std::string PadsOf(int playerId) {
  std::string list;
  for (const int pad : InputPlayer::Get(playerId).Pads()) {
    list += fmt::format("{}{}", list.empty() ? "" : ",", pad);
  }
  return list;
}

/// One step of the filming: what was pressed, and where the camera stood after it.
void Report(const std::string& step, const CinematicCamera& camera) {
  const Vec3 at = camera.Position();
  const Ref<IslandGameplayManager> manager = IslandGameplayManager::Instance();
  JsonLine line;
  line.Add("step", step);
  // Read afresh at each step, so a camera that has switched itself off shows up in the output.
  line.AddRaw("active", CinematicCamera::isActive() ? "true" : "false");
  line.Add("x", at.x);
  line.Add("y", at.y);
  line.Add("z", at.z);
  line.Add("yaw", camera.Yaw());
  line.Add("orthoHeight", camera.OrthoHeight());
  // Without a manager or a pauser the level counts as not paused, so the line can be printed in
  // either case.
  line.AddRaw("paused", manager && manager->levelPauser && manager->levelPauser->IsPaused()
                            ? "true"
                            : "false");
  line.Add("timeScale", Time::Scale());
  // The two lists side by side show whether the game kept its own pad and the filming player got
  // the other.
  line.Add("gamePads", PadsOf(0));
  line.Add("filmingPads", PadsOf(kFilmingPlayer));
  line.Print();
}

int Cinecam(std::span<const std::string> arguments) {
  std::vector<std::string> words(arguments.begin(), arguments.end());
  const HostOptions host = TakeHostOptions(words);
  const Options options = ParseOptions(words);
  if (options.shots) std::filesystem::create_directories(*options.shots);
  // With a real window the session's own drawing stays off, and the window shows the frames
  // instead.
  GameSession session(host, options.window ? GameSession::Drawing::Off : GameSession::Drawing::On);
  // The window is the graphics device, so it comes before anything is made. It shows frames
  // only once the camera films, which spares the drawing of the way to the level.
  std::optional<Window> window;
  if (options.window) window.emplace("Skerwind cinecam");
  // The fields not named keep their defaults: normal difficulty, the first level, no tutorial.
  StartCampaign(session, {.seed = options.seed, .device = host.device});
  // The manager can be there before its island is, so both are asked for. The two seconds after it
  // give the level time to settle before the pads come.
  session.Until("the level's island", [] {
    const Ref<IslandGameplayManager> manager = IslandGameplayManager::Instance();
    return manager && manager->island();
  });
  session.Wait(2);
  Player hands(session);
  // Two pads before the camera starts: the game keeps the first, the filming camera takes the
  // second, which no one holds.
  hands.PlugPad(kGamePad);
  hands.PlugPad(kFilmingPad);
  CinematicCamera::Activate();
  const Ref<CinematicCamera> camera = CinematicCamera::FindCamera();
  // The camera belongs to the level, so a level without one ends the verb here, before a step is
  // reported.
  if (!camera) {
    fmt::print(stderr, "the level has no cinematic camera\n");
    return 1;
  }
  if (window) {
    // The first frame is opened by hand, because the hook shows a frame before it begins the next.
    // From then on one frame is open whenever the session takes a step, ready to be drawn into.
    window->BeginFrame();
    // The hook holds `window` by reference, so the window must live for as long as the session
    // takes steps.
    session.afterStep = [&] {
      window->Show();
      window->BeginFrame();
    };
  }
  session.Wait(1);
  Report("activated", *camera);
  // Does nothing without `--shots`. For seed 1 and the step "zoom" the screen goes to
  // cinecam-1-zoom.png, and the filming display, when it is active, to
  // cinecam-1-zoom-display1.png.
  const auto shot = [&](const std::string& name) {
    if (!options.shots) return;
    session.Shot().SavePng(*options.shots / fmt::format("cinecam-{}-{}.png", options.seed, name));
    if (Displays::IsActive(CinematicCamera::kFilmingDisplay)) {
      Graphics::CaptureDisplay(CinematicCamera::kFilmingDisplay)
          .SavePng(*options.shots / fmt::format("cinecam-{}-{}-display1.png", options.seed, name));
    }
  };
  shot("activated");
  // The sticks and the trigger are pushed fully for the seconds given, while the buttons have a
  // hold time of 0. `Start` and `West` each come twice in a row, the second press undoing the
  // first, so that neither the pause nor the slow motion lasts into the steps after them. A step
  // put in the middle changes where the later ones begin.
  const struct {
    const char* name;
    PadElement element;
    float value, seconds;
  } steps[] = {{"pan-right", PadElement::LeftX, 1, 1.5f},
               {"pan-forward", PadElement::LeftY, 1, 1.5f},
               {"rise", PadElement::RightTrigger, 1, 1},
               {"turn", PadElement::RightX, 1, 0.5f},
               {"zoom", PadElement::RightY, 1, 0.5f},
               {"snap-one-latch", PadElement::Right, 1, 0},
               {"snap-two-latches", PadElement::RightShoulder, 1, 0},
               {"pause", PadElement::Start, 1, 0},
               {"unpause", PadElement::Start, 1, 0},
               {"slomo-on", PadElement::West, 1, 0},
               {"slomo-off", PadElement::West, 1, 0},
               {"return-home", PadElement::North, 1, 0}};
  for (const auto& step : steps) {
    hands.Pad(step.element, step.value, step.seconds, kFilmingPad);
    // Lets the movement that the press set off play out, so that the line and the picture show
    // where it led.
    session.Wait(1.5f);
    Report(step.name, *camera);
    shot(step.name);
  }
  return session.Finish();
}

// The text describes the steps in the order of the table in `Cinecam`, so a change there belongs
// here as well.
const RegisterVerb kVerb(
    {"cinecam", "--seed S [--shots DIR] [--window]",
     "Plays the first level of the campaign of seed S with two pads plugged in, switches the "
     "filming camera on as its developer command does, and steers it with the second pad, which "
     "it takes: pans right, forward and up, a turn, a zoom, snaps of one latch and of two (the "
     "latches stand at 45 degrees and every quarter turn on, and each snap comes to rest 10 "
     "degrees past its latch, the way it turned), the level's pause and its end, slow motion on "
     "and off, and the flight back to the centre. Prints a line "
     "after each with the camera's place, turn and height of view, the pause, the time scale and "
     "the pads of the game's player and of the filming one. --shots saves the screen after each, "
     "with the filming camera's picture in its frame at the top right. --window plays in a real "
     "window: with a second monitor the filming view fills it instead of the frame, and --shots "
     "also saves that monitor's picture.",
     Cinecam});

}  // namespace
}  // namespace lab
