#include "lab/game_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/routine.h"
#include "engine/host/file_system.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/platform/core/callback.h"
#include "game/profile/profile.h"
#include "game/profile/queue/save_game_utilities.h"
#include "game/profile/records/user_settings.h"
#include "game/uikit/widgets/button_widget.h"
#include "lab/menu_walk.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

Routine<> ReadTheSettings() {
  co_await WaitFor(SaveGameUtilities::Load(UserSettings::defaultFileName, {}));
}

// A save under way holds the load after it back. On a busy machine its thread may take a moment,
// and a clock that ran on without it would find the load stuck after a few hundred fast frames.
TEST(LabSession, ALoadBehindASlowSaveKeepsToTheSavesPace) {
  GameSession session;
  MenuWalk walk(session, {});
  BootIntoTheMenus(walk);
  std::atomic<bool> held = false;
  FileSystem::SetFaultInjector([&held](FileSystem::Step step, const std::filesystem::path&) {
    if (step == FileSystem::Step::Sync && !held.exchange(true))
      std::this_thread::sleep_for(std::chrono::seconds(2));
    return 0;
  });
  Profile::SaveSettings();
  bool ended = false;
  std::vector<Routine<>> routines;
  routines.push_back(ReadTheSettings());
  LoadingScreen::BeginLoadingPhaseWithTrackedTime("", {[&] { ended = true; }}, std::move(routines));
  session.Until("the load's end", [&] { return ended; }, 600);
  FileSystem::SetFaultInjector({});
  EXPECT_TRUE(held);
  EXPECT_EQ(session.Finish(), 0);
}

}  // namespace
}  // namespace lab
