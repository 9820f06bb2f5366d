/*
 * Plays a script of player commands against a freshly begun campaign and returns the session's
 * result. Run strips its options from the arguments until one word, the script's name, is left,
 * and has ReadScript fetch the text. The script is parsed in full before the session exists, so a
 * mistake in it is reported without booting the game.
 */
#include <fstream>
#include <iostream>
#include <sstream>

#include "lab/campaign_start.h"
#include "lab/run/script.h"
#include "lab/verb.h"

namespace lab {
namespace {

std::string ReadScript(const std::string& name) {
  std::ifstream file(name);
  // On some platforms a directory opens as a stream without an error, so it is ruled out by name.
  // For "-" the state of `file` does not matter.
  if (name != "-" && (!file || std::filesystem::is_directory(name))) {
    throw UsageError(fmt::format("cannot read the script '{}'", name));
  }
  std::ostringstream text;
  // An empty source sets the fail bit of `text`, but str() still returns an empty string, which
  // makes a script without steps.
  text << (name == "-" ? std::cin.rdbuf() : file.rdbuf());
  return text.str();
}

int Run(std::span<const std::string> given) {
  std::vector<std::string> arguments(given.begin(), given.end());
  const engine::HostOptions options = TakeHostOptions(arguments);
  // The campaign's seed, so that a script meets the same islands every time it runs.
  int seed = 1;
  for (auto at = arguments.begin(); at != arguments.end(); ++at) {
    if (*at != "--seed") continue;
    if (at + 1 == arguments.end()) throw UsageError("--seed needs a value");
    seed = WholeNamed(*(at + 1), "the seed");
    // Erasing invalidates `at`, so the loop must end here. From "--seed 7 a.txt" just "a.txt" is
    // left; a second --seed would stay and be refused below as unknown.
    arguments.erase(at, at + 2);
    break;
  }
  for (const std::string& argument : arguments) {
    // A lone "-" passes, since it names standard input.
    if (argument.starts_with("--")) throw UsageError(fmt::format("unknown option '{}'", argument));
  }
  if (arguments.size() != 1) throw UsageError("run takes one script");
  const Script script(ReadScript(arguments[0]), arguments[0]);

  GameSession session(options);
  StartCampaign(session, {.seed = seed, .device = options.device});
  script.Run(session);
  return session.Finish();
}

const RegisterVerb kRun(
    {"run", "SCRIPT [--seed S] [--device desktop|phone|tablet] [--data-dir DIR]",
     R"(Boots the game, begins a campaign of seed S (1 unless asked) from the new-game panel,
and follows a script from its first level's loadout ("-" reads it from standard input). Fails when the
game logs an error, hangs, or asks for a sound event or a text that content lacks. Points
are pixels from the top left of a 1280 by 720 screen; '#' starts a comment.
  wait SECONDS              let game time pass
  until STATE               wait until the state, or any object of that name, is active
  move X Y                  move the mouse, which on a phone or tablet is a finger
  click X Y [right|middle]
  drag X0 Y0 X1 Y1 [right|middle]
  wheel N                   roll N notches away from the player
  tap X Y                   touch the screen
  key NAME [SECONDS]        press a key: Return, Escape, Space, A, Alpha1, UpArrow, ...
  type TEXT                 type into a text field
  pad NAME [SECONDS]        press South, East, West, North, Up, Down, Left, Right, Start,
                            Back, LeftShoulder, RightTrigger, ..., or push LeftX, -LeftY, ...
  shot FILE.png             save the screen
  listen SECONDS FILE.wav   let time pass and save what is heard)",
     Run});

}  // namespace
}  // namespace lab
