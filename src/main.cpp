#include <algorithm>

#include "engine/audio/sound_output.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/host/host_options.h"
#include "engine/host/window/scripted_pad.h"
#include "engine/host/window/window.h"
#include "game/devtools/console/dev_console_view.h"
#include "game/devtools/developer_run.h"
#include "game/gameflow/start_game.h"

namespace {

using namespace engine;

constexpr int kUsageExitCode = 2;

/// What the game reads of the command line itself.
constexpr const char* kGameUsage =
    "  --dev                           a developer run: the backquote key opens the console\n"
    "  --scene NAME                    with --dev, open a developer scene in place of the game:\n"
    "                                  UpgradesTestbed, PortraitGenerator, RaidPlanningBoard or\n"
    "                                  Formations\n";

void PrintUsage(std::FILE* stream) {
  fmt::print(stream, "usage: skerwind [OPTIONS]\n\n{}{}", HostOptions::kUsage, kGameUsage);
}

/// Takes `name` and its value out of `arguments`, checking the value with `valid`.
void TakeOption(std::vector<std::string>& arguments, const std::string& name,
                bool (*valid)(const std::string&)) {
  const auto option = std::ranges::find(arguments, name);
  if (option == arguments.end()) return;
  if (option + 1 == arguments.end() || !valid(option[1])) {
    throw std::invalid_argument(name + " needs a valid value");
  }
  arguments.erase(option, option + 2);
}

bool IsDeveloperScene(const std::string& text) { return skerwind::DeveloperRun::IsScene(text); }

HostOptions ParseOptions(std::vector<std::string> arguments) {
  const HostOptions options = HostOptions::Take(arguments);
  // The game reads these from the whole command line when it starts.
  TakeOption(arguments, "--scene", IsDeveloperScene);
  std::erase(arguments, "--dev");
  if (!arguments.empty()) {
    throw std::invalid_argument(fmt::format("unknown option '{}'", arguments.front()));
  }
  return options;
}

/// Shuts the world down while the window still stands, however the game ends.
struct OrderlyQuit {
  ~OrderlyQuit() { World::Shutdown(); }
};

/// Lets a mount of the content end before the program does, whether or not the game used it.
struct SettledMount {
  SettledMount() { Content::BeginMountingDefault(); }
  ~SettledMount() { Content::SettleDefaultMount(); }
};

void Play(const std::vector<std::string>& commandLine) {
  // The content is read while the window and the graphics driver open.
  const SettledMount mount;
  Window window("Skerwind");
  const OrderlyQuit quit;
  OpenSoundDevice();
  const std::unique_ptr<ScriptedPad> scriptedPad = ScriptedPad::FromEnvironment();
  skerwind::StartGame(commandLine);
  skerwind::DeveloperRun::Start();
  while (!World::IsQuitRequested()) {
    if (scriptedPad) scriptedPad->Poll();
    window.RunFrame();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> commandLine(argv, argv + argc);
  if (std::ranges::count(commandLine, "--help") > 0) {
    PrintUsage(stdout);
    return 0;
  }
  try {
    ParseOptions({commandLine.begin() + 1, commandLine.end()}).Apply();
  } catch (const std::invalid_argument& error) {
    fmt::print(stderr, "skerwind: {}\n\n", error.what());
    PrintUsage(stderr);
    return kUsageExitCode;
  }
  try {
    Play(commandLine);
    return 0;
  } catch (const std::exception& error) {
    fmt::print(stderr, "skerwind: {}\n", error.what());
    return 1;
  }
}
