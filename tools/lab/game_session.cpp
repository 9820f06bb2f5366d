#include "lab/game_session.h"

#include <malloc.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "engine/audio/sound_library.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/content/content.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/screen.h"
#include "engine/host/window/gl_surface.h"
#include "engine/math/random.h"
#include "engine/text/localization.h"
#include "game/devtools/console/dev_console_view.h"
#include "game/foundation/threads/thread_worker.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/start_game.h"
#include "game/gameflow/states/state.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/islandgen/pipeline/island_proxy.h"
#include "game/menus/title/account_loader.h"
#include "game/profile/queue/save_game_utilities.h"
#include "lab/verb.h"

namespace lab {

int RssMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stoi(line.substr(6)) / 1024;
  }
  return 0;
}

int HeapMb() {
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<int>((heap.uordblks + heap.hblkhd) >> 20);
}

using namespace engine;

namespace {

std::filesystem::path MakeTemporaryFolder() {
  std::string pattern = std::filesystem::temp_directory_path() / "skerwind-lab-XXXXXX";
  if (!mkdtemp(pattern.data())) Fail("cannot make the folder {}", pattern);
  return pattern;
}

/// Sleeps until `end`, or until one of the island solvers that the frame waits for is done: the
/// next frame takes its island, and a longer wait would add nothing but time. So does a wait once
/// `waiting` says that nothing is left to wait for: the frame itself may have taken the last
/// island, or the storage finished meanwhile.
void SleepUntil(std::chrono::steady_clock::time_point end, bool (*waiting)()) {
  const Ref<skerwind::IslandGenerator> generator = skerwind::IslandGenerator::instance;
  const auto solved = [&] {
    if (!generator) return false;
    for (const auto& proxy : generator->Queue().threads) {
      if (proxy->thread && proxy->thread->IsCompleted()) return true;
    }
    return false;
  };
  // The solvers end in their own time; a look every half millisecond is soon enough.
  constexpr auto kLook = std::chrono::microseconds(500);
  while (waiting() && !solved()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= end) return;
    std::this_thread::sleep_until(std::min(end, now + kLook));
  }
}

}  // namespace

HostOptions TakeHostOptions(std::vector<std::string>& arguments) try {
  return HostOptions::Take(arguments);
} catch (const std::invalid_argument& error) {
  throw UsageError(error.what());
}

GameSession::GameSession(const HostOptions& options, Drawing drawing)
    : errorsBefore(Log::ErrorCount()) {
  if (drawing == Drawing::On) {
    // The driver takes its time to load, and the content is read meanwhile.
    Content::BeginMountingDefault();
    try {
      OpenOffScreenDevice();
    } catch (...) {
      Content::SettleDefaultMount();
      throw;
    }
    Content::EnsureMounted();
  }
  Clock::UseVirtual();
  World::Reset();
  Random::Seed(0);
  Screen::ReportSize(Screen::kDefaultSize, false);

  HostOptions host = options;
  if (host.dataFolder.empty()) host.dataFolder = temporaryFolder = MakeTemporaryFolder();
  host.Apply();
}

GameSession::~GameSession() {
  Quit();
  HostOptions().Apply();
  std::error_code ignored;
  if (!temporaryFolder.empty()) std::filesystem::remove_all(temporaryFolder, ignored);
}

void GameSession::Boot() { Boot({}); }

void GameSession::Boot(const std::vector<std::string>& arguments) {
  const HangWatch::Task task(hangWatch);
  std::vector<std::string> commandLine = {"skerwind-lab"};
  commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
  skerwind::StartGame(commandLine, randomSeed);
  skerwind::DeveloperRun::Start();
}

void GameSession::Step() {
  if (World::IsQuitRequested()) Fail("the game has quit");
  const HangWatch::Task task(hangWatch);
  // Islands are solved, and files written and read, on threads in real time. While a loading
  // screen waits for them, a frame lasts as long as it would on a screen, so that the game's
  // clock cannot outrun them and find a load stuck that a player would have seen end in seconds;
  // a solver that ends sooner ends the frame with it, and so does the last of the work waited for.
  const bool paced = WaitsForWorkers();
  const auto started = std::chrono::steady_clock::now();
  PressStart();
  World::RunFrame(frameSeconds);
  if (paced) {
    SleepUntil(started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<float>(frameSeconds)),
               &WaitsForWorkers);
  }
  if (afterStep) afterStep();
}

bool GameSession::WaitsForWorkers() {
  const Ref<skerwind::LoadingScreen> screen = skerwind::LoadingScreen::Instance();
  if (!screen || !screen->IsOpen()) return false;
  // A load waits behind the saves asked for before it, such as the settings written as a menu
  // closes, and the storage's thread takes its time on a busy machine.
  if (!skerwind::SaveGameUtilities::Idle()) return true;
  const Ref<skerwind::IslandGenerator> generator = skerwind::IslandGenerator::instance;
  return generator && !generator->Queue().threads.empty();
}

void GameSession::PressStart() {
  if (!pressesStart) return;
  // The pointer comes first, then the press, then the release, a frame each, as a hand would.
  switch (startStep) {
    case 1:
      startMouse.Press(PointerButton::Left, true);
      ++startStep;
      return;
    case 2:
      startMouse.Press(PointerButton::Left, false);
      startStep = 0;
      return;
    default:
      break;
  }
  // A platform event may put a new button in the place of the one pressed; until start has been
  // taken, it is pressed again.
  const Ref<skerwind::AccountLoader> title = FindFirst<skerwind::AccountLoader>();
  if (!title) return;
  if (skerwind::AccountLoader::s_doneStart) {
    pressesStart = false;
    return;
  }
  if (!title->ShownStart() || !title->widgetParent) return;
  const std::vector<Ref<skerwind::ButtonWidget>> buttons =
      title->widgetParent->GetComponentsInChildren<skerwind::ButtonWidget>();
  if (buttons.empty()) return;
  Canvas::UpdateAll();
  startMouse.Move(buttons.front()->GetComponent<RectTransform>()->BoundsIn(nullptr).Center());
  startStep = 1;
}

void GameSession::Wait(float seconds) {
  for (int frame = RoundToInt(seconds / kFrameSeconds); frame > 0; --frame) Step();
}

void GameSession::Until(std::string_view what, const std::function<bool()>& done, float seconds) {
  const auto started = std::chrono::steady_clock::now();
  for (int frames = CeilToInt(seconds / kFrameSeconds); !done(); --frames) {
    if (frames <= 0) {
      const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - started;
      if (waited.count() > realPatienceSeconds) Fail("waited {} s in vain for {}", seconds, what);
      // The game's time is up but the machine's is not: leave the workers the processor.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Step();
  }
}

bool GameSession::LevelRuns() {
  const Ref<skerwind::IslandGameplayManager> manager = skerwind::IslandGameplayManager::Instance();
  return manager && manager->island() && manager->states && manager->states->running &&
         manager->states->running->sceneObject->IsActiveInHierarchy();
}

Image GameSession::Shot() { return Graphics::CaptureScreen(); }

void GameSession::Shot(Image& picture) { Graphics::CaptureScreen(picture); }

std::vector<std::string> GameSession::Faults() const {
  std::vector<std::string> faults;
  if (const int errors = Log::ErrorCount() - errorsBefore; errors > 0) {
    faults.push_back(fmt::format("the game logged {} error(s)", errors));
  }
  for (const std::string& name : MissingSoundEvents()) {
    faults.push_back(fmt::format("there is no sound event '{}'", name));
  }
  for (const std::string& term : Localization::MissingTerms()) {
    faults.push_back(fmt::format("there is no text '{}'", term));
  }
  return faults;
}

int GameSession::Finish() {
  // Quitting forgets what was missing, but may log errors of its own.
  std::vector<std::string> faults = Faults();
  errorsBefore = Log::ErrorCount();
  Quit();
  if (Log::ErrorCount() > errorsBefore) faults.push_back("the game logged errors as it quit");
  for (const std::string& fault : faults) fmt::print(stderr, "skerwind-lab: {}\n", fault);
  return faults.empty() ? 0 : 1;
}

void GameSession::Quit() {
  const HangWatch::Task task(hangWatch);
  if (!std::exchange(hasQuit, true)) World::Shutdown();
}

}  // namespace lab
