/*
 * Types console lines into a running game through posted key and text events, and reports on each
 * as a line of JSON. ConsoleVerb parses the words, starts a campaign in a drawing session and
 * waits until it is ready. Each line then gets its own round of open, type, run, read and close,
 * all in one session, so a later line meets what earlier ones changed. The exit code tells whether
 * the console opened and closed and whether the session ended without faults; what a line printed
 * does not affect it.
 */
#include <fmt/format.h>

#include "engine/core/ref.h"
#include "engine/input/input_event.h"
#include "game/devtools/console/dev_console.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/states/state.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "lab/campaign_start.h"
#include "lab/game_session.h"
#include "lab/json_line.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

struct Options {
  int seed = 1;
  // Empty is not the same as 0: with --level 0 WaitForGame waits for a running level, without
  // --level only for the campaign's level states.
  std::optional<int> level;
  std::optional<std::filesystem::path> shots;
  std::vector<std::string> lines;
};

Options ParseOptions(std::span<const std::string> arguments) {
  Options options;
  bool seeded = false;
  OptionReader reader(arguments);
  while (reader.Next()) {
    const std::string& argument = reader.argument();
    if (argument == "--seed") {
      options.seed = WholeNamed(reader.value(), "the seed");
      seeded = true;
    } else if (argument == "--level") {
      options.level = WholeNamed(reader.value(), "the level");
    } else if (argument == "--shots") {
      options.shots = reader.value();
    } else if (argument.starts_with("--")) {
      reader.Unknown();
    } else {
      // Lines keep their order, and one that starts with -- cannot be typed, since the branch
      // above takes it for an option.
      options.lines.push_back(argument);
    }
  }
  if (!seeded) throw UsageError("console needs --seed");
  if (options.lines.empty()) throw UsageError("console needs a line to type");
  return options;
}

/// A key pressed and let go, as a person types it.
void Press(GameSession& session, KeyCode key, std::string_view text = {}) {
  PostInput(KeyEvent{key, true});
  if (!text.empty()) PostInput(TextEvent{std::string(text)});
  PostInput(KeyEvent{key, false});
  // Press, text and release are all posted before this first frame; a second one passes before the
  // caller looks at the console.
  session.Step();
  session.Step();
}

void WaitForGame(GameSession& session, const Options& options) {
  if (!options.level) {
    // Its levels come once the campaign has been generated.
    session.Until("the campaign to load", [] {
      return Profile::campaign && !Profile::campaign->levelStates.empty() && !Profile::Loading();
    });
    return;
  }
  session.Until("the level to run", &GameSession::LevelRuns);
  session.Wait(1);
}

int ConsoleVerb(std::span<const std::string> arguments) {
  std::vector<std::string> words(arguments.begin(), arguments.end());
  // Must come before ParseOptions, which treats any -- word outside its own three as unknown.
  const HostOptions host = TakeHostOptions(words);
  const Options options = ParseOptions(words);
  if (options.shots) std::filesystem::create_directories(*options.shots);
  GameSession session(host, GameSession::Drawing::On);
  StartCampaign(session, {.seed = options.seed,
                          .level = options.level.value_or(0),
                          .device = host.device,
                          .arguments = {"--dev"}});
  WaitForGame(session, options);
  int failures = 0;
  for (size_t n = 0; n < options.lines.size(); ++n) {
    const std::string& line = options.lines[n];
    Press(session, KeyCode::BackQuote, "`");
    const bool opened = DevConsole::IsOpen();
    PostInput(TextEvent{line});
    // The text gets a frame of its own before Return is posted.
    session.Step();
    Press(session, KeyCode::Return);
    // Read, like the picture below, while the console has not yet been told to close.
    const std::string output = DevConsole::LastOutput();
    JsonLine result;
    result.Add("line", line).Add("open", opened).Add("output", output);
    if (options.shots) {
      // Numbered from 0: with seed 7 the second line's picture is console-7-1.png.
      const std::filesystem::path file =
          *options.shots / fmt::format("console-{}-{}.png", options.seed, n);
      session.Shot().SavePng(file);
      result.Add("shot", file.string());
    }
    Press(session, KeyCode::BackQuote, "`");
    result.Add("closed", !DevConsole::IsOpen());
    // A round counts once even if both opening and closing went wrong.
    if (!opened || DevConsole::IsOpen()) ++failures;
    result.Print();
  }
  if (options.shots) {
    // And the game as the lines left it, the console closed.
    const std::filesystem::path file =
        *options.shots / fmt::format("console-{}-end.png", options.seed);
    session.Shot().SavePng(file);
    JsonLine().Add("shot", file.string()).Print();
  }
  // Runs even after failures, so that the session's own faults are still printed; it quits the
  // game, so the last picture has to come before it.
  const int finished = session.Finish();
  return failures > 0 ? 1 : finished;
}

const RegisterVerb kVerb(
    {"console", "--seed S [--level L] [--shots DIR] LINE...",
     "Starts a developer run of the campaign of seed S, at level L when given, and types each LINE "
     "into the developer console by its keys: the backquote opens it, the line is typed and Return "
     "runs it, and the backquote closes it again. Prints a line for each with what the console "
     "printed. --shots saves the screen with the console open after each line into DIR, and once "
     "more with it closed after the last.",
     ConsoleVerb});

}  // namespace
}  // namespace lab
