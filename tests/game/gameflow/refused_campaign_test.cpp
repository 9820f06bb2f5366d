#include "engine/canvas/text/text.h"
#include "engine/core/log.h"
#include "engine/host/file_system.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/menus/modal_overlay.h"
#include "game/menus/saveslots/save_game_management_menu.h"
#include "game/profile/meta_save.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/uikit/widgets/button_widget.h"
#include "lab/campaign_start.h"
#include "lab/game_session.h"
#include "lab/menu_walk.h"
#include "support/engine_test.h"
#include "support/temporary_folder.h"

namespace skerwind {
namespace {

namespace fs = std::filesystem;

Bytes Golden(std::string_view name) {
  return *FileSystem::Read(fs::path(SKERWIND_TESTS_DIR) / "game/profile/golden" / name);
}

bool IsOn(const Ref<State>& state) { return state && state->sceneObject->IsActiveInHierarchy(); }

Ref<ModalOverlay> OpenDialog() {
  if (!ModalOverlayPool::pool.IsInitialized() || ModalOverlayPool::pool.InUse().empty()) return {};
  return ModalOverlayPool::pool.InUse().front();
}

/// Counts the lines of the log that begin with `start`, and passes every line on.
class LinesCounted {
 public:
  explicit LinesCounted(std::string start) : start(std::move(start)) {
    before = Log::SetSink([this](LogLevel level, std::string_view line) {
      if (line.starts_with(this->start)) ++count;
      if (before) before(level, line);
    });
  }
  ~LinesCounted() { Log::SetSink(before); }
  LinesCounted(const LinesCounted&) = delete;
  LinesCounted& operator=(const LinesCounted&) = delete;

  int Count() const { return count; }

 private:
  std::string start;
  Log::Sink before;
  std::atomic<int> count = 0;
};

// A player who continues a campaign whose file is refused hears of it once; a new campaign then
// begins in a free slot, and the refused file is left as it was for the player to deal with.
TEST(RefusedCampaign, IsToldOnceAndANewCampaignBeginsInAnotherSlotWithTheFileUntouched) {
  Bytes cut = Golden("campaign-2");
  cut.resize(cut.size() / 2);
  const std::pair<const char*, Bytes> cases[] = {
      {"cut short", cut}, {"another record", Golden("settings")}, {"garbage", Bytes(300, 0x5a)}};
  for (const auto& [what, campaign] : cases) {
    SCOPED_TRACE(what);
    const test::TemporaryFolder folder;
    const Bytes header = Golden("campaign-2.meta");
    FileSystem::Replace(folder.Path() / "Saves/campaign-2.meta", header);
    FileSystem::Replace(folder.Path() / "Saves/campaign-2", campaign);
    const LinesCounted loads("Profile.LoadCampaign loadCheckpoint");

    lab::GameSession session({.dataFolder = folder.Path()}, lab::GameSession::Drawing::Off);
    session.Boot();
    lab::MenuWalk walk(session, {});
    lab::AwaitMainMenu(walk);
    walk.Press("UI/MAIN_MENU/PLAY");
    const Ref<SaveGameManagementMenu> slots = SaveGameManagementMenu::instance;
    session.Until("the save slots", [&] { return slots && lab::MenuWalk::TopMenu() == slots; });
    walk.Wait(0.6f);
    Ref<SaveGameWidget> saved;
    for (const Ref<SaveGameWidget>& slot : slots->Widgets())
      if (slot->CampaignMeta() && slot->CampaignMeta()->SaveSlot() == 2) saved = slot;
    ASSERT_TRUE(saved);
    walk.Press(saved->sceneObject);
    session.Until("the word to the player", [] { return static_cast<bool>(OpenDialog()); });
    EXPECT_EQ(OpenDialog()->message->GetText(), "The game could not load 'Campaign 3'.");
    // Nothing goes on behind the player's back while they read it.
    session.Wait(5);
    EXPECT_TRUE(IsOn(Stack::Instance()->stateMeta));
    EXPECT_EQ(loads.Count(), 1);
    OpenDialog()->Dismiss();
    walk.Wait(0.5f);
    if (lab::MenuWalk::TopMenu() == slots) walk.Back();

    lab::AwaitMainMenu(walk);
    lab::BeginNewCampaign(walk, Difficulty::Normal, 1, false);
    session.Until("a level of a new campaign", [] { return IsOn(Stack::Instance()->stateLevel); });
    EXPECT_EQ(loads.Count(), 1);
    EXPECT_FALSE(OpenDialog());
    ASSERT_TRUE(Profile::activeCampaignMeta);
    EXPECT_NE(Profile::activeCampaignMeta->SaveSlot(), 2);
    EXPECT_TRUE(Profile::meta->campaigns.at(2) && Profile::meta->campaigns[2]->refused);
    EXPECT_TRUE(FileSystem::Read(folder.Path() / "Saves/campaign-2") == campaign);
    EXPECT_TRUE(FileSystem::Read(folder.Path() / "Saves/campaign-2.meta") == header);
    // The refusal itself is logged as an error; every text and sound that it used is there.
    const std::vector<std::string> faults = session.Faults();
    EXPECT_THAT(faults, testing::Each(testing::StartsWith("the game logged")));
    session.Finish();
  }
}

}  // namespace
}  // namespace skerwind
