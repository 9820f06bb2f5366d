#include <algorithm>

#include "engine/canvas/text/text.h"
#include "engine/core/log.h"
#include "engine/host/file_system.h"
#include "engine/serial/serializer.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/meta_menu_helpers.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/menus/saveslots/save_game_management_menu.h"
#include "game/profile/meta_save.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/uikit/menus/modal_overlay.h"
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

/// Whether the stack's state `which` is on; false while there is no stack yet.
bool StackOn(Ref<State> Stack::* which) {
  const Ref<Stack> stack = Stack::Instance();
  return stack && IsOn((*stack).*which);
}

Ref<ModalOverlay> OpenDialog() {
  if (!ModalOverlayPool::pool.IsInitialized() || ModalOverlayPool::pool.InUse().empty()) return {};
  return ModalOverlayPool::pool.InUse().front();
}

/// Counts the lines of the log that begin with `start`, and passes every line
/// on.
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

/// From the main menu, the press on the save of slot 2 in the slots' list.
void ContinueSlotTwo(lab::MenuWalk& walk) {
  lab::AwaitMainMenu(walk);
  walk.Press("UI/MAIN_MENU/PLAY");
  const Ref<SaveGameManagementMenu> slots = SaveGameManagementMenu::instance;
  walk.Until("the save slots", [&] { return slots && lab::MenuWalk::TopMenu() == slots; });
  walk.Wait(0.6f);
  Ref<SaveGameWidget> saved;
  for (const Ref<SaveGameWidget>& slot : slots->Widgets())
    if (slot->CampaignMeta() && slot->CampaignMeta()->SaveSlot() == 2) saved = slot;
  ASSERT_TRUE(saved);
  walk.Press(saved->sceneObject);
}

// A player who continues a campaign whose file is refused hears of it once; a new campaign then
// begins in a free slot, and the refused file is left as it was for the player to deal with;
// later starts leave it alone and say nothing.
TEST(RefusedCampaign, IsToldOnceAndANewCampaignBeginsInAnotherSlotWithTheFileUntouched) {
  Bytes cut = Golden("campaign-2");
  cut.resize(cut.size() / 2);
  // Real campaigns, as the game makes them, spoilt after they were written: the
  // golden one names upgrades that only the tests have.
  Bytes whole, outOfRange, otherVersion;
  {
    const test::TemporaryFolder spare;
    lab::GameSession game({.dataFolder = spare.Path()}, lab::GameSession::Drawing::Off);
    lab::StartCampaign(game, {.seed = 7});
    CampaignSave& campaign = *Profile::campaign;
    whole = Serialize(campaign);
    campaign.lastPlayedLevelIdx = 9999;
    outOfRange = Serialize(campaign);
    campaign.lastPlayedLevelIdx = 0;
    campaign.serializedVersion = CampaignSave::expectedVersion - 1;
    otherVersion = Serialize(campaign);
    campaign.serializedVersion = CampaignSave::expectedVersion;
    game.Finish();
  }
  {
    // Whole, it is continued: what the cases below spoil is all that keeps them
    // from loading.
    const test::TemporaryFolder folder;
    FileSystem::Replace(folder.Path() / "Saves/campaign-2.meta", Golden("campaign-2.meta"));
    FileSystem::Replace(folder.Path() / "Saves/campaign-2", whole);
    lab::GameSession session({.dataFolder = folder.Path()}, lab::GameSession::Drawing::Off);
    session.Boot();
    lab::MenuWalk walk(session, {});
    ContinueSlotTwo(walk);
    session.Until("the campaign's map or a word",
                  [] { return static_cast<bool>(OpenDialog()) || StackOn(&Stack::stateCampaign); });
    EXPECT_FALSE(OpenDialog());
    EXPECT_THAT(session.Faults(), testing::IsEmpty());
    session.Finish();
  }
  // The campaign's class name, its length made some two thousand million bytes.
  Bytes hugeLength = whole;
  const std::string_view name = "Vavuvo.DarovAzizudu.ProfileInternals.CampaignSave";
  const auto at = std::search(hugeLength.begin(), hugeLength.end(), name.begin(), name.end());
  ASSERT_NE(at, hugeLength.end());
  ASSERT_EQ(at[-1], name.size());
  const uint8_t huge[] = {0xff, 0xff, 0xff, 0xff, 0x07};
  hugeLength.insert(hugeLength.erase(at - 1), std::begin(huge), std::end(huge));
  const std::pair<const char*, Bytes> cases[] = {{"cut short", cut},
                                                 {"another record", Golden("settings")},
                                                 {"garbage", Bytes(300, 0x5a)},
                                                 {"a value out of range", outOfRange},
                                                 {"another version", otherVersion},
                                                 {"a huge length", hugeLength}};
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
    ContinueSlotTwo(walk);
    session.Until("the word to the player", [] { return static_cast<bool>(OpenDialog()); });
    EXPECT_EQ(OpenDialog()->message->GetText(), "The game could not load 'Campaign 3'.");
    // Nothing goes on behind the player's back while they read it.
    session.Wait(5);
    EXPECT_TRUE(StackOn(&Stack::stateMeta));
    EXPECT_EQ(loads.Count(), 1);
    OpenDialog()->Dismiss();
    walk.Wait(0.5f);
    if (lab::MenuWalk::TopMenu() == SaveGameManagementMenu::instance) walk.Back();

    lab::AwaitMainMenu(walk);
    lab::BeginNewCampaign(walk, Difficulty::Normal, 1, false);
    session.Until("a level of a new campaign", [] { return StackOn(&Stack::stateLevel); });
    EXPECT_EQ(loads.Count(), 1);
    EXPECT_FALSE(OpenDialog());
    ASSERT_TRUE(Profile::activeCampaignMeta);
    EXPECT_NE(Profile::activeCampaignMeta->SaveSlot(), 2);
    EXPECT_TRUE(Profile::meta->campaigns.at(2) && Profile::meta->campaigns[2]->refused);
    EXPECT_TRUE(FileSystem::Read(folder.Path() / "Saves/campaign-2") == campaign);
    EXPECT_TRUE(FileSystem::Read(folder.Path() / "Saves/campaign-2.meta") == header);
    // The refusal itself is logged as an error; every text and sound that it
    // used is there.
    const std::vector<std::string> faults = session.Faults();
    EXPECT_THAT(faults, testing::Each(testing::StartsWith("the game logged")));
    session.Finish();

    // The next start knows the slot for refused: a new campaign begun beside it neither tries the
    // file nor tells of it again.
    const LinesCounted loadsAfter("Profile.LoadCampaign loadCheckpoint");
    lab::GameSession next({.dataFolder = folder.Path()}, lab::GameSession::Drawing::Off);
    next.Boot();
    lab::MenuWalk nextWalk(next, {});
    lab::AwaitMainMenu(nextWalk);
    lab::BeginNewCampaign(nextWalk, Difficulty::Normal, 1, false);
    next.Until("a level of a new campaign", [] { return StackOn(&Stack::stateLevel); });
    EXPECT_EQ(loadsAfter.Count(), 0);
    EXPECT_FALSE(OpenDialog());
    EXPECT_TRUE(Profile::meta->campaigns.at(2) && Profile::meta->campaigns[2]->refused);
    EXPECT_TRUE(FileSystem::Read(folder.Path() / "Saves/campaign-2") == campaign);
    EXPECT_TRUE(FileSystem::Read(folder.Path() / "Saves/campaign-2.meta") == header);
    EXPECT_THAT(next.Faults(), testing::IsEmpty());
    next.Finish();
  }
}

/// A campaign as the game makes and saves one.
Bytes MadeCampaign() {
  const test::TemporaryFolder spare;
  lab::GameSession game({.dataFolder = spare.Path()}, lab::GameSession::Drawing::Off);
  lab::StartCampaign(game, {.seed = 7});
  const Bytes made = Serialize(*Profile::campaign);
  game.Finish();
  return made;
}

/// Slot 2 of the data folder `folder`, with its header as stored and the campaign `campaign`.
void StoreSlotTwo(const fs::path& folder, const Bytes& campaign) {
  FileSystem::Replace(folder / "Saves/campaign-2.meta", Golden("campaign-2.meta"));
  FileSystem::Replace(folder / "Saves/campaign-2", campaign);
}

/// Starts the game again on `folder`, up to its main menu, and says whether slot 2 is known there
/// for refused, with no word to the player.
bool RefusedAtTheNextStart(const fs::path& folder) {
  lab::GameSession next({.dataFolder = folder}, lab::GameSession::Drawing::Off);
  next.Boot();
  lab::MenuWalk walk(next, {});
  lab::AwaitMainMenu(walk);
  walk.Wait(1);
  EXPECT_FALSE(OpenDialog());
  const bool refused = Profile::meta->campaigns.at(2) && Profile::meta->campaigns[2]->refused;
  next.Finish();
  return refused;
}

Routine<> FailsWhileBuilt() {
  co_yield NextFrame{};
  Fail("the campaign's map cannot be laid out");
}

// A checkpoint that the player goes back to from the map, and that is refused, is told once;
// later starts know the slot for refused, as they know a refused campaign.
TEST(RefusedCampaign, ARefusedCheckpointIsKnownForRefusedAtTheNextStart) {
  const Bytes campaign = MadeCampaign();
  const test::TemporaryFolder folder;
  StoreSlotTwo(folder.Path(), campaign);
  const Bytes garbage(300, 0x5a);
  const fs::path checkpoint = folder.Path() / "Saves/campaign-2.checkpoint";
  FileSystem::Replace(checkpoint, garbage);
  {
    lab::GameSession session({.dataFolder = folder.Path()}, lab::GameSession::Drawing::Off);
    session.Boot();
    lab::MenuWalk walk(session, {});
    ContinueSlotTwo(walk);
    session.Until("the campaign's map", [] { return StackOn(&Stack::stateCampaign); });
    session.Until("the map settled", [] { return !LoadingScreen::Instance()->IsOpen(); });
    session.Wait(2);
    ASSERT_FALSE(Profile::meta->campaigns.at(2)->refused);
    MetaMenuHelpers::LoadCheckpoint(Profile::activeCampaignMeta, Profile::campaign);
    session.Until("the word to the player", [] { return static_cast<bool>(OpenDialog()); });
    EXPECT_EQ(OpenDialog()->message->GetText(), "The game could not load 'Campaign 3'.");
    session.Finish();
  }
  EXPECT_TRUE(RefusedAtTheNextStart(folder.Path()));
  EXPECT_TRUE(FileSystem::Read(checkpoint) == garbage);
}

// A stored campaign that reads whole but fails while its map is built is told once, and later
// starts know its slot for refused; the file is left as it was.
TEST(RefusedCampaign, AStoredCampaignThatFailsWhileBuiltIsKnownForRefusedAtTheNextStart) {
  const Bytes campaign = MadeCampaign();
  const test::TemporaryFolder folder;
  StoreSlotTwo(folder.Path(), campaign);
  {
    lab::GameSession session({.dataFolder = folder.Path()}, lab::GameSession::Drawing::Off);
    session.Boot();
    lab::MenuWalk walk(session, {});
    lab::AwaitMainMenu(walk);
    const Shared<CampaignSaveMeta> slot = Profile::meta->campaigns.at(2);
    ASSERT_TRUE(slot && !slot->refused);
    // As continuing the slot builds its campaign, with a build that fails.
    std::vector<Routine<>> routines;
    routines.push_back(
        MetaMenuHelpers::Guarded(FailsWhileBuilt(), slot, std::make_shared<bool>(false), true));
    LoadingScreen::BeginLoadingPhaseWithTrackedTime("", {}, std::move(routines));
    session.Until("the word to the player", [] { return static_cast<bool>(OpenDialog()); });
    EXPECT_EQ(OpenDialog()->message->GetText(), "The game could not load 'Campaign 3'.");
    session.Finish();
  }
  EXPECT_TRUE(RefusedAtTheNextStart(folder.Path()));
  EXPECT_TRUE(FileSystem::Read(folder.Path() / "Saves/campaign-2") == campaign);
}

}  // namespace
}  // namespace skerwind
