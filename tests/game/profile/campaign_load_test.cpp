/*
 * Tests how campaigns and their checkpoints come back from disk, and what is left behind when they
 * cannot. Load routines run on the campaign manager while Run drives the frames, and a digest of
 * the save tells whether two campaigns are alike. Successful loads must leave the same record in
 * the profile and in the built campaign. Failed ones must end in a question to the player and
 * leave no campaign in either place. Tests that reload their own campaign clear the running one
 * first.
 */
#include <chrono>
#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/host/file_system.h"
#include "engine/host/services/games_client.h"
#include "engine/host/services/reachability_verifier.h"
#include "engine/serial/serializer.h"
#include "engine/text/localization.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_state.h"
#include "game/foundation/access/resource_list.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/meta_menu_helpers.h"
#include "game/gameflow/states/stack.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_generator.h"
#include "game/heroes/hero_voice.h"
#include "game/menus/title/main_menu.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/profile/meta_save.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_save_meta.h"
#include "lab/campaigns.h"
#include "profile_test.h"

namespace skerwind {
namespace {

using namespace testing;

Bytes Golden(std::string_view name) {
  return *FileSystem::Read(std::filesystem::path(SKERWIND_TESTS_DIR) / "game/profile/golden" /
                           name);
}

/// A profile with the campaign manager and the level assignment loaded, as the game has them
/// once a campaign is asked for.
class CampaignLoad : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    lab::CampaignMaker maker;
    manager = CampaignManager::Instance();
    Reload();
  }

  void Run(Routine<> routine) {
    // The routine belongs to the manager and advances only as frames run, so it is driven here by
    // hand. The short sleep in each turn leaves the processor to the storage worker.
    const RoutineHandle running = manager->StartRoutine(std::move(routine));
    // The loads wait on the storage worker, which a busy machine may keep waiting a long while;
    // the limit only keeps a load that never ends from hanging the test.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (running.IsRunning() && std::chrono::steady_clock::now() < limit) {
      RunFrames();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // A fatal failure leaves only this helper, and the test that called it goes on. Tests
    // therefore check for the campaign themselves before they use it.
    ASSERT_FALSE(running.IsRunning());
    Settle();
  }

  /// A new campaign in the first free slot, built and saved as a new game does.
  void StartAndSave(int seed, bool checkpoint) {
    // The campaign must be built before it is saved, since the save takes what Profile holds by
    // then. With checkpoint set, there is also a checkpoint to go back to.
    Run(CampaignManager::GenerateCampaign(Profile::CreateNewCampaign(seed), true));
    Profile::SaveCampaign(checkpoint);
    Settle();
  }

  std::uint64_t BuiltDigest() const {
    // Reads the save through the built campaign and not through Profile, so that a test can
    // compare the two. A campaign must be there.
    return lab::CampaignDigest(*manager->GetCampaign()->CampaignSave());
  }

  engine::Ref<CampaignManager> manager;
};

TEST_F(CampaignLoad, ASavedCampaignComesBackFromItsSlotAsItWasMade) {
  StartAndSave(41, false);
  // Taken before the campaign is cleared and the profile reloaded, as the measure for what the
  // disk gives back.
  const std::uint64_t made = lab::CampaignDigest(*Profile::campaign);
  manager->ClearCampaign();

  // As after a restart: only what the disk holds.
  Reload();
  const Shared<CampaignSaveMeta> header = Profile::meta->campaigns.at(0);
  ASSERT_TRUE(header);
  Run(Profile::LoadCampaign(header, false));
  ASSERT_TRUE(Profile::campaign);
  // The very header passed in becomes the active one, not a copy, and the built campaign likewise
  // shares its record with the profile. Later changes to either are seen by both sides.
  EXPECT_EQ(Profile::activeCampaignMeta, header);
  ASSERT_TRUE(manager->GetCampaign());
  EXPECT_EQ(manager->GetCampaign()->CampaignSave(), Profile::campaign);
  EXPECT_EQ(lab::CampaignDigest(*Profile::campaign), made);
  EXPECT_EQ(BuiltDigest(), made);
  // An ordinary load does not count as a return to the checkpoint.
  EXPECT_EQ(header->checkpointReloads, 0);
  EXPECT_EQ(Question(), "");
}

TEST_F(CampaignLoad, GoingBackToTheCheckpointMakesItTheSlotsCampaign) {
  StartAndSave(43, true);
  const int coins = Profile::campaign->coinBank;
  const std::uint64_t atCheckpoint = lab::CampaignDigest(*Profile::campaign);
  // The slot's file now holds 50 coins more than the checkpoint, so the amount found after loading
  // tells which of the two was read.
  Profile::campaign->coinBank += 50;
  Profile::SaveCampaign(false);
  Settle();
  const Shared<CampaignSaveMeta> header = Profile::activeCampaignMeta;
  const int level = 2;
  // The new seed below is meant for a level that is not marked goodSeed, so the test first makes
  // sure of that.
  ASSERT_FALSE(Profile::campaign->levelStates.at(level)->goodSeed);
  manager->ClearCampaign();

  // The map gives new seeds by level index: level 2 gets 999, and the other levels are not named.
  Run(Profile::LoadCampaignCheckpoint(header, {{level, 999}}));
  ASSERT_TRUE(Profile::campaign);
  EXPECT_EQ(Profile::campaign->coinBank, coins);
  EXPECT_EQ(Profile::campaign->levelStates.at(level)->seed, 999);
  // The coins are back at the checkpoint's amount, but the new seed makes the campaign as a whole
  // differ from it. The built campaign must already include that seed.
  EXPECT_NE(lab::CampaignDigest(*Profile::campaign), atCheckpoint);
  EXPECT_EQ(BuiltDigest(), lab::CampaignDigest(*Profile::campaign));
  EXPECT_EQ(header->checkpointReloads, 1);

  // Reads the slot's own file, not the checkpoint's: going back must overwrite the later save, new
  // seed included, and store the raised count in the header's file.
  const auto stored = Deserialize<CampaignSave>(*OnDisk("campaign-0"));
  EXPECT_EQ(stored->coinBank, coins);
  EXPECT_EQ(stored->levelStates.at(level)->seed, 999);
  EXPECT_EQ(Deserialize<CampaignSaveMeta>(*OnDisk("campaign-0.meta"))->checkpointReloads, 1);
}

// Each of these sends the player back to the main menu with the slot's name, builds nothing and
// leaves the file as it was.
TEST_F(CampaignLoad, ASignInDuringACampaignReloadsTheProfileOnlyOnceTheCampaignIsLeft) {
  const engine::Ref<MainMenu> menu = Spawn("extends: MainMenu")->GetComponent<MainMenu>();
  StartAndSave(53, false);
  ASSERT_TRUE(manager->GetCampaign());
  engine::GamesClient::Current().accountFolder = folder.Path() / "account";
  BasePlatformManager::Instance()->SignIn(false);
  // Taken after the sign-in, so that any later change of address is a reload caused by it.
  const MetaSave* slots = Profile::meta.get();
  RunFor(1);
  Settle();
  EXPECT_EQ(Profile::meta.get(), slots);
  EXPECT_FALSE(menu->previouslyAuthenticated);

  // Leaving the campaign is all that the waiting reload needs; no second sign-in follows.
  manager->ClearCampaign();
  RunFor(0.2f);
  EXPECT_NE(Profile::meta.get(), slots);
  EXPECT_TRUE(menu->previouslyAuthenticated);
}

/// Links the first three levels in a triangle, and leaves the rest, the end among them, apart.
void LinkThreeLevels(CampaignSave& save) {
  while (save.levelStates.size() < 4) {
    auto level = std::make_shared<LevelState>(*save.levelStates.back());
    // The copy brings its original's index along, and two levels of one index are a fault of their
    // own, so each copy gets the number of the place it is about to take.
    level->index = static_cast<uint8_t>(save.levelStates.size());
    save.levelStates.emplace_back(level);
  }
  const Vec2 places[] = {{0, 0}, {10, 10}, {20, 0}};
  for (int i = 0; i < 3; ++i) {
    LevelState& level = *save.levelStates.at(i);
    level.posX = places[i].x;
    level.posY = places[i].y;
  }
  // Clockwise from straight up, as the map stores them.
  save.levelStates[0]->connections = {1, 2};
  save.levelStates[1]->connections = {0, 2};
  save.levelStates[2]->connections = {0, 1};
}

TEST_F(CampaignLoad, RefusesACampaignThatIsDamagedForeignOfAnotherVersionOrOver) {
  // Reads the intact golden save afresh for every case and applies one change to it, so no case
  // inherits the damage of another.
  auto campaignOf = [](auto change) {
    auto save = Deserialize<CampaignSave>(Golden("campaign-2"));
    change(*save);
    return Serialize(*save);
  };
  Bytes cut = Golden("campaign-2");
  cut.resize(cut.size() / 2);
  // A map runs its cases in alphabetical order of their names, not as written here. An empty
  // optional stands for a file that does not exist.
  const std::map<std::string, std::optional<Bytes>> files{
      {"missing", std::nullopt},
      {"cut short", cut},
      {"another record", Golden("settings")},
      {"another version", campaignOf([](CampaignSave& save) { save.serializedVersion = 18; })},
      {"an upgrade level its definition lacks", campaignOf([](CampaignSave& save) {
         // The value is a valid number that can be read without trouble; it is the class upgrade's
         // definition that has no such level.
         save.heroes.at(0)->classUpgrade->level = 100'000'000;
       })},
      {"a negative upgrade level",
       campaignOf([](CampaignSave& save) { save.heroes.at(0)->classUpgrade->level = -1; })},
      {"a difficulty the game lacks",
       campaignOf([](CampaignSave& save) { save.prefs.difficulty = static_cast<Difficulty>(9); })},
      {"a day centuries away", campaignOf([](CampaignSave& save) { save.day = 1e9f; })},
      {"a turn begun at no time", campaignOf([](CampaignSave& save) {
         save.turnStartDay = std::numeric_limits<float>::infinity();
       })},
      {"weather from before time",
       campaignOf([](CampaignSave& save) { save.weatherSystem.key1.time = -1e30f; })},
      {"weather that runs backwards", campaignOf([](CampaignSave& save) {
         // key0 is the earlier of the two keys, so setting it one past key1 turns their order
         // round.
         save.weatherSystem.key0.time = save.weatherSystem.key1.time + 1;
       })},
      {"an island too wide",
       campaignOf([](CampaignSave& save) { save.levelStates.at(0)->width = 255; })},
      {"a link to a level beyond the last", campaignOf([](CampaignSave& save) {
         // The size is one more than the last valid index, which makes this the smallest link that
         // is too large.
         save.levelStates.at(1)->connections.push_back(static_cast<int>(save.levelStates.size()));
       })},
      {"a negative link",
       campaignOf([](CampaignSave& save) { save.levelStates.at(0)->connections.push_back(-1); })},
      {"a link stored at one end only",
       campaignOf([](CampaignSave& save) { save.levelStates.at(0)->connections.push_back(1); })},
      {"links out of their clockwise order", campaignOf([](CampaignSave& save) {
         LinkThreeLevels(save);
         std::ranges::reverse(save.levelStates.at(0)->connections);
       })},
      {"an end level off the map's border",
       campaignOf([](CampaignSave& save) { LinkThreeLevels(save); })},
      {"a last played level beyond the last", campaignOf([](CampaignSave& save) {
         save.lastPlayedLevelIdx = static_cast<int>(save.levelStates.size());
       })},
      {"two levels of one index",
       campaignOf([](CampaignSave& save) { save.levelStates.at(1)->index = 0; })},
      {"an island of no height",
       campaignOf([](CampaignSave& save) { save.levelStates.back()->height = 0; })},
      {"over", campaignOf([](CampaignSave& save) {
         save.gameOverReason = GameOverReason::AllDead;
         // Even with a checkpoint on record, a campaign that has ended must not be loaded from its
         // slot.
         save.hasCheckpoint = true;
       })}};
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what);
    // Each case gets its own header for slot 1. The number 7 matters only for the message, which
    // must end with this campaign's name.
    auto header = std::make_shared<CampaignSaveMeta>();
    header->SetSaveSlot(1);
    header->campaignNumber = 7;
    if (bytes) {
      PutOnDisk("campaign-1", *bytes);
    } else {
      // An earlier case has left its file in the slot, since "missing" comes late in the alphabet,
      // so the file has to be removed.
      FileSystem::Remove(folder.Path() / "Saves/campaign-1");
    }
    Run(Profile::LoadCampaign(header, false));
    EXPECT_THAT(Question(), EndsWith(" 'Campaign 7'."));
    Answer(true);
    TakeErrors();
    EXPECT_FALSE(Profile::campaign);
    EXPECT_FALSE(manager->GetCampaign());
    // Compares optionals, so it covers both kinds of case: a damaged file must stay byte for byte
    // as it was, and a missing one must not be created.
    EXPECT_TRUE(OnDisk("campaign-1") == bytes);
  }
}

TEST_F(CampaignLoad, AnUnreadableCheckpointBuildsNothingAndSavesNothing) {
  auto header = std::make_shared<CampaignSaveMeta>();
  header->SetSaveSlot(3);
  header->campaignNumber = 4;
  // The slot's file is intact and only the checkpoint is broken, so the failure can come from
  // nothing but the checkpoint. The load must not fall back on the slot's campaign.
  PutOnDisk("campaign-3", Golden("campaign-2"));
  PutOnDisk("campaign-3.checkpoint", {'n', 'o'});
  Run(Profile::LoadCampaignCheckpoint(header, {{0, 5}}));
  EXPECT_THAT(Question(), EndsWith(" 'Campaign 4'."));
  Answer(true);
  EXPECT_THAT(TakeErrors(), Not(IsEmpty()));
  EXPECT_FALSE(Profile::campaign);
  EXPECT_FALSE(manager->GetCampaign());
  // The count rises only when going back succeeds. No header file appears either, so nothing was
  // saved on the way.
  EXPECT_EQ(header->checkpointReloads, 0);
  EXPECT_TRUE(OnDisk("campaign-3") == Golden("campaign-2"));
  EXPECT_FALSE(OnDisk("campaign-3.meta"));
}

TEST_F(CampaignLoad, ACheckpointWhoseBuildFailsClosesTheLoadingScreenAndForgetsTheCampaign) {
  // This test goes through the menu's helper, which needs the loading screen and the game's
  // states, so both are spawned along with their parent.
  const engine::Ref<SceneObject> game = Spawn(R"(
components: {GameSetup: }
children:
  - {name: States, extends: GlobalStates}
  - {name: Loading Screen, extends: LoadingScreen}
)");
  const engine::Ref<LoadingScreen> screen = LoadingScreen::Instance();
  ASSERT_TRUE(screen);
  // Building the campaign here must come before the failing listener is added, or this first build
  // would break as well.
  StartAndSave(59, true);
  const Shared<CampaignSaveMeta> header = Profile::activeCampaignMeta;
  manager->ClearCampaign();
  // A listener that breaks stands for anything that fails once the checkpoint has been read.
  CampaignManager::onNewCampaign.Add(
      game, [](CampaignManager&, Campaign&) { throw std::runtime_error("a listener broke"); });

  EXPECT_TRUE(MetaMenuHelpers::LoadCheckpoint(header, nullptr));
  RunFrames();
  // The screen has to be open first, or finding it closed at the end would prove nothing.
  ASSERT_TRUE(screen->sceneObject->IsActiveInHierarchy());
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  // Runs until the screen closes, a question appears or the time is up. The question comes first
  // here, with the screen closing once it has been answered.
  while (screen->sceneObject->IsActiveInHierarchy() && Question().empty() &&
         std::chrono::steady_clock::now() < limit) {
    RunFrames();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_THAT(Question(), EndsWith(" 'Campaign 1'."));
  Answer(true);
  RunFor(2);
  EXPECT_FALSE(screen->sceneObject->IsActiveInHierarchy());
  EXPECT_FALSE(Stack::Instance()->stateLoading->IsActive());
  EXPECT_THAT(TakeErrors(), Contains(HasSubstr("a listener broke")));
  // The checkpoint had been read when the listener threw, so the campaign has to be taken back
  // from the manager and from the profile, and its header must not stay active.
  EXPECT_FALSE(manager->GetCampaign());
  EXPECT_FALSE(Profile::campaign);
  EXPECT_FALSE(Profile::activeCampaignMeta);
}

TEST_F(CampaignLoad, OfflineTheFailureSaysSoInsteadOfNamingTheSlot) {
  const engine::Ref<SceneObject> services = Instantiate(Assets::Template("PlatformServices"));
  // Set on the spawned verifier before any frame runs, so that it reports being offline from the
  // start.
  services->GetComponentInChildren<ReachabilityVerifier>()->outcome =
      ReachabilityVerifier::Status::Offline;
  RunFrames(3);
  auto header = std::make_shared<CampaignSaveMeta>();
  // Nothing was stored in slot 2, so this load fails, and the question must give the missing
  // connection as the reason.
  header->SetSaveSlot(2);
  Run(Profile::LoadCampaign(header, false));
  EXPECT_EQ(Question(), Localization::Translate("UI/MAIN_MENU/NO_CONNECTION"));
  EXPECT_THAT(Question(), Not(HasSubstr("Campaign")));
}

TEST_F(CampaignLoad, AVoiceThatIsGoneBecomesTheFirstMaleVoiceOfTheCampaignsHeroes) {
  StartAndSave(47, false);
  const engine::Ref<HeroGenerator> generator = manager->GetCampaign()->heroGenerator;
  ASSERT_TRUE(generator);
  // With a single voice in the list, the expected replacement is certain. The list belongs to the
  // running campaign's generator, so the campaign is not cleared before the save is read.
  generator->maleVoices = {ResourceList<HeroVoice>::Get("Deep")};
  auto hero = std::make_shared<HeroDefinition>();
  // The voice must exist when the save is written; it is made unknown only in the bytes.
  hero->voice = ResourceList<HeroVoice>::Get("Gruff");
  Profile::campaign->heroes.push_back(hero);
  Bytes stream = Serialize(*Profile::campaign);
  // "Gruff" becomes "Groff", a voice that the game does not have.
  const std::string_view gruff = "Gruff";
  // Finds the first place where the name occurs in the stream, and the check below stops the test
  // if there is none.
  const auto at = std::search(stream.begin(), stream.end(), gruff.begin(), gruff.end());
  ASSERT_NE(at, stream.end());
  // Changing one letter keeps the name's length, so everything after it in the stream stays where
  // the reader expects it.
  at[2] = 'o';
  const auto restored = Deserialize<CampaignSave>(stream);
  // The load goes through in spite of the unknown name, and the hero added last gets the
  // generator's voice.
  EXPECT_EQ(restored->heroes.back()->voice, ResourceList<HeroVoice>::Get("Deep"));
}

}  // namespace
}  // namespace skerwind
