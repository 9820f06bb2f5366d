#include <algorithm>

#include "engine/audio/sound_output.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/host/host_options.h"
#include "engine/host/window/scripted_pad.h"
#include "engine/host/window/window.h"
#include "game/gameflow/start_game.h"

namespace {

using namespace engine;

constexpr int kUsageExitCode = 2;

/// What the game reads of the command line itself.
constexpr const char* kGameUsage =
    "  --dev                           a developer run: the backquote key opens the console\n";

void PrintUsage(std::FILE* stream) {
  fmt::print(stream, "usage: skerwind [OPTIONS]\n\n{}{}", HostOptions::kUsage, kGameUsage);
}

HostOptions ParseOptions(std::vector<std::string> arguments) {
  const HostOptions options = HostOptions::Take(arguments);
  // The game reads it from the whole command line when it starts.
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

void Play(const std::vector<std::string>& commandLine) {
  Window window("Skerwind");
  const OrderlyQuit quit;
  OpenSoundDevice();
  const std::unique_ptr<ScriptedPad> scriptedPad = ScriptedPad::FromEnvironment();
  skerwind::StartGame(commandLine);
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
