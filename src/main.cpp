#include <algorithm>
#include <cctype>

#include "engine/audio/sound_output.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/host/host_options.h"
#include "engine/host/window/scripted_pad.h"
#include "engine/host/window/window.h"
#include "game/devtools/developer_run.h"
#include "game/gameflow/start_game.h"

namespace {

using namespace engine;

constexpr int kUsageExitCode = 2;

/// What the campaign reads of the command line itself.
constexpr const char* kCampaignUsage =
    "  --seed N                        start the campaign of seed N, or continue it\n"
    "  --level L                       go straight to level L of a new campaign\n"
    "  --difficulty easy|normal|hard|veryhard\n"
    "                                  the difficulty of a new campaign\n"
    "  --skip-tutorial                 a new campaign starts without the first level's lessons\n"
    "  --dev                           a developer run: the backquote key opens the console\n"
    "  --menus                         stay in the main menu rather than start a campaign\n"
    "  --scene NAME                    with --dev, open a developer scene in place of the game:\n"
    "                                  UpgradesTestbed, PortraitGenerator, RaidPlanningBoard or\n"
    "                                  Formations\n";

void PrintUsage(std::FILE* stream) {
  fmt::print(stream, "usage: skerwind [OPTIONS]\n\n{}{}", HostOptions::kUsage, kCampaignUsage);
}

/// Takes `name` and its value out of `arguments`, checking the value with `valid`.
void TakeCampaignOption(std::vector<std::string>& arguments, const std::string& name,
                        bool (*valid)(const std::string&)) {
  const auto option = std::ranges::find(arguments, name);
  if (option == arguments.end()) return;
  if (option + 1 == arguments.end() || !valid(option[1])) {
    throw std::invalid_argument(name + " needs a valid value");
  }
  arguments.erase(option, option + 2);
}

bool IsWholeNumber(const std::string& text) {
  return !text.empty() && text.size() < 10 &&
         std::ranges::all_of(text, [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool IsDeveloperScene(const std::string& text) { return skerwind::DeveloperRun::IsScene(text); }

bool IsDifficulty(const std::string& text) {
  return text == "easy" || text == "normal" || text == "hard" || text == "veryhard";
}

HostOptions ParseOptions(std::vector<std::string> arguments) {
  const HostOptions options = HostOptions::Take(arguments);
  // The campaign reads these from the whole command line when it starts.
  TakeCampaignOption(arguments, "--seed", IsWholeNumber);
  TakeCampaignOption(arguments, "--level", IsWholeNumber);
  TakeCampaignOption(arguments, "--difficulty", IsDifficulty);
  TakeCampaignOption(arguments, "--scene", IsDeveloperScene);
  std::erase(arguments, "--skip-tutorial");
  std::erase(arguments, "--dev");
  std::erase(arguments, "--menus");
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
