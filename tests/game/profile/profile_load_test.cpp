/*
 * Checks what the profile makes of the files in its save folder: good, damaged, outdated or
 * hostile ones, and what it writes back. The profile tests put bytes in the folder, call Reload
 * and then inspect Profile's shared records, the logged errors and the question put to the player.
 * Settle comes before a look at files that a save or a deletion should have changed. Other tests
 * pass a record straight through Serialize and Deserialize. The last fixture goes through the
 * title screen instead, to check when reading begins.
 */
#include <chrono>
#include <thread>
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/core/scene.h"
#include "engine/gfx/texture.h"
#include "engine/host/file_system.h"
#include "engine/serial/date_time.h"
#include "engine/serial/serializer.h"
#include "game/foundation/access/resource_list.h"
#include "game/heroes/generation/hero_generator_ui.h"
#include "game/heroes/hero_definition.h"
#include "game/input/input_map_storage_utils.h"
#include "game/menus/title/account_loader.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/profile/meta_save.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/saved_texture.h"
#include "game/profile/records/user_save.h"
#include "game/profile/records/user_settings.h"
#include "game/uikit/menus/modal_overlay.h"
#include "profile_test.h"

namespace skerwind {
namespace {

using namespace testing;

// In ticks of 100 nanoseconds, this lies about 24 and a half days after the time in the golden
// files: 21'232'000'000'000 ticks at 864'000'000'000 a day.
const DateTime kLater(639'100'000'000'000'000, DateTime::Kind::Utc);

Bytes Golden(std::string_view name) {
  return *FileSystem::Read(std::filesystem::path(SKERWIND_TESTS_DIR) / "game/profile/golden" /
                           name);
}

class ProfileLoad : public ProfileTest {};

TEST_F(ProfileLoad, ReadsTheUserRecordTheSettingsAndTheSlotsHeaders) {
  PutOnDisk("user", Golden("user"));
  PutOnDisk("settings", Golden("settings"));
  PutOnDisk("campaign-2.meta", Golden("campaign-2.meta"));
  Reload();
  EXPECT_EQ(Profile::userSave->campaignCount, 3);
  EXPECT_EQ(Profile::userSettings->targetFramerate, 60);
  ASSERT_THAT(Profile::meta->campaigns, SizeIs(MetaSave::maxCampaignSlots));
  // Each slot has its place in the list whether it is used or not, and the number in the file name
  // decides which: "campaign-2.meta" fills the third of five.
  EXPECT_THAT(Profile::meta->campaigns,
              ElementsAre(IsNull(), IsNull(), NotNull(), IsNull(), IsNull()));
  EXPECT_EQ(Profile::meta->campaigns[2]->GetDisplayName(), "Campaign 3");
  EXPECT_EQ(Profile::meta->FirstFreeSlot(), 0);
}

TEST_F(ProfileLoad, ADamagedHeaderKeepsItsSlotTakenSoThatNoNewCampaignOverwritesIt) {
  Bytes header = Golden("campaign-2.meta");
  // Half a header cannot be read, while the campaign beside it is whole.
  header.resize(header.size() / 2);
  PutOnDisk("campaign-2.meta", header);
  PutOnDisk("campaign-2", Golden("campaign-2"));
  Reload();
  EXPECT_THAT(TakeErrors(), Contains(HasSubstr("campaign-2.meta: ")));
  ASSERT_TRUE(Profile::meta->campaigns.at(2));
  EXPECT_EQ(Profile::meta->campaigns[2]->TargetFileName(), "campaign-2");

  // Fills the free slots one after another. The first free slot goes from 1 straight to 3, as the
  // damaged slot 2 counts as taken, and after slot 4 none is left.
  for (int slot : {0, 1, 3, 4}) {
    EXPECT_EQ(Profile::meta->FirstFreeSlot(), slot);
    Profile::meta->campaigns[slot] = std::make_shared<CampaignSaveMeta>();
  }
  EXPECT_FALSE(Profile::meta->HasFreeSlot());
  EXPECT_TRUE(OnDisk("campaign-2") == Golden("campaign-2"));
}

TEST_F(ProfileLoad, ADamagedHeaderSortsAsOldestAndDeletingItsSlotLeavesNoFileBehind) {
  Bytes header = Golden("campaign-2.meta");
  header.resize(header.size() / 2);
  PutOnDisk("campaign-2.meta", header);
  PutOnDisk("campaign-2", Golden("campaign-2"));
  PutOnDisk("campaign-2.checkpoint", Golden("campaign-2"));
  // The header inside was made for slot 2, but under this file name it is listed in slot 3.
  PutOnDisk("campaign-3.meta", Golden("campaign-2.meta"));
  Reload();
  TakeErrors();
  // The message counts slots from one, so "slot 3" is the damaged "campaign-2.meta" and not the
  // intact "campaign-3.meta".
  EXPECT_THAT(Question(), HasSubstr("slot 3"));
  Answer(true);
  const auto damaged = Profile::meta->campaigns.at(2);
  ASSERT_TRUE(damaged && Profile::meta->campaigns.at(3));
  // The damaged header has no time of its own to show, so it must compare as earlier than a header
  // that was read.
  EXPECT_LT(damaged->savedTime, Profile::meta->campaigns[3]->savedTime);

  Profile::meta->DeleteSaveSlot(damaged);
  Settle();
  EXPECT_FALSE(Profile::meta->campaigns[2]);
  // Deletion takes the campaign, its header and its checkpoint together, although the header could
  // not be read; the neighbouring slot keeps its file.
  for (const char* file : {"campaign-2", "campaign-2.meta", "campaign-2.checkpoint"}) {
    EXPECT_FALSE(OnDisk(file)) << file;
  }
  EXPECT_TRUE(OnDisk("campaign-3.meta"));
}

// The campaign in a slot with a damaged header and a control map with damaged bindings are kept
// and used; what was lost is told once.
TEST_F(ProfileLoad, WhatADamagedHeaderOrADamagedBindingCostsIsToldToThePlayer) {
  Bytes header = Golden("campaign-2.meta");
  header.resize(header.size() / 2);
  auto bindings = Deserialize<InputMapStorageUtils::PlayerData>(Golden("control map - 0"));
  ASSERT_FALSE(bindings->mapData.empty());
  // Only the text inside the record is cut off. The record is serialized again below and still
  // reads as a whole, so the damage shows up only in the bindings themselves.
  bindings->mapData.front().Xml = "<ControllerMap><buttonMaps><ActionEle";
  const struct {
    std::string file;
    Bytes bytes;
    std::string told;
  } cases[] = {
      {"campaign-2.meta", header,
       "The details of the campaign in slot 3 could not be read. The campaign itself is kept."},
      {"control map - 0", Serialize(*bindings),
       "Your key bindings could not be read, so the default controls are back."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    PutOnDisk(c.file, c.bytes);
    Reload();
    TakeErrors();
    TakeWarnings();
    EXPECT_EQ(Question(), c.told);
    Answer(true);
    Settle();
    // Once the message is answered, no second one may follow.
    EXPECT_THAT(Question(), IsEmpty());
    EXPECT_TRUE(OnDisk(c.file) == c.bytes);
    // Without this the next case would find the first damaged file again and its message would not
    // be the only one.
    FileSystem::Remove(folder.Path() / "Saves" / c.file);
  }
}

TEST_F(ProfileLoad, AHeroWhoDiesWithNoCampaignOpenCountsOnlyInTheUserRecord) {
  Reload();
  ASSERT_TRUE(Profile::userSave && !Profile::campaign);
  const int before = Profile::userSave->stats->heroesDied;
  HeroDefinition hero;
  // The hero is made alive before each death, so that every SetAlive(false) is a real change from
  // alive to dead.
  hero.SetAlive(true);
  hero.SetAlive(false);
  EXPECT_EQ(Profile::userSave->stats->heroesDied, before + 1);

  Profile::CreateNewCampaign(5);
  // Taken after the campaign is created, so the next death counts once here and for the second
  // time in the user record, which outlives the switch to a campaign.
  const int inCampaign = Profile::campaign->stats->heroesDied;
  hero.SetAlive(true);
  hero.SetAlive(false);
  EXPECT_EQ(Profile::campaign->stats->heroesDied, inCampaign + 1);
  EXPECT_EQ(Profile::userSave->stats->heroesDied, before + 2);
}

TEST_F(ProfileLoad, ASlotJustSavedShowsAndSortsByTheTimeOfThatSave) {
  Reload();
  Profile::CreateNewCampaign(5);
  // The clock moves on after the campaign is created, so a header that kept the time of creation
  // would differ from the time of the save.
  DateTime::PinNow(kLater);
  Profile::SaveCampaign(false);
  Settle();
  EXPECT_EQ(Profile::activeCampaignMeta->savedTime, kLater);
  // The new campaign took slot 0, the first free one. The header in memory, the stored header and
  // the stored campaign must all carry the same time.
  const auto stored = Deserialize<CampaignSaveMeta>(*OnDisk("campaign-0.meta"));
  EXPECT_EQ(stored->savedTime, kLater);
  EXPECT_EQ(Deserialize<CampaignSave>(*OnDisk("campaign-0"))->saveTimeStamp, kLater);
}

TEST_F(ProfileLoad, AFinishedCampaignWithoutACheckpointFreesItsSlotAndItsFiles) {
  Reload();
  Profile::CreateNewCampaign(5);
  Profile::SaveCampaign(false);
  Settle();
  EXPECT_TRUE(OnDisk("campaign-0") && OnDisk("campaign-0.meta"));
  EXPECT_EQ(Profile::meta->FirstFreeSlot(), 1);

  // A reason for the game being over turns the next save into a removal: both files go and slot 0
  // is free again. The user record still counts the campaign as one that was started.
  Profile::campaign->gameOverReason = GameOverReason::AllDead;
  Profile::SaveCampaign(false);
  Settle();
  EXPECT_FALSE(OnDisk("campaign-0"));
  EXPECT_FALSE(OnDisk("campaign-0.meta"));
  EXPECT_EQ(Profile::meta->FirstFreeSlot(), 0);
  EXPECT_EQ(Deserialize<UserSave>(*OnDisk("user"))->campaignCount, 1);
}

TEST_F(ProfileLoad, AHeaderFromBeforeProgressWasKeptSaysThatItDoesNotKnow) {
  CampaignSaveMeta header = *Deserialize<CampaignSaveMeta>(Golden("campaign-2.meta"));
  // Writes the header as an old version. Reading it replaces the progress values with -1, meaning
  // unknown, and raises the version to the current one, while the name is kept.
  header.metaVersion = 0;
  const auto read = Deserialize<CampaignSaveMeta>(Serialize(header));
  EXPECT_EQ(read->campaignFraction, -1);
  EXPECT_EQ(read->checkpointPlayTime, -1);
  EXPECT_EQ(read->metaVersion, CampaignSaveMeta::expectedVersion);
  EXPECT_EQ(read->GetDisplayName(), "Campaign 3");
}

TEST_F(ProfileLoad, AnUpgradeThatIsGoneIsDroppedAndTheRestOfTheUserRecordKept) {
  Reload();
  UserSave user;
  user.campaignCount = 8;
  user.inventory->Add(ResourceList<HeroUpgradeDefinition>::Get("Hero_Upgrade_Size"), 0, true);
  // The entry is put together by hand because Add takes an upgrade definition, and a retired
  // upgrade has none. On loading, its name leads nowhere, so the entry is dropped with a warning.
  auto retired = std::make_shared<SerializableHeroUpgrade>();
  retired->name = "Retired_Upgrade";
  user.inventory->upgrades.push_back(
      std::make_shared<MetaInventory::UpgradeEntry>(MetaInventory::UpgradeEntry{retired, true}));
  PutOnDisk("user", Serialize(user));

  Reload();
  EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("Retired_Upgrade")));
  EXPECT_EQ(Profile::userSave->campaignCount, 8);
  ASSERT_THAT(Profile::userSave->inventory->upgrades, SizeIs(1));
  EXPECT_TRUE(Profile::userSave->inventory->IsStartingItem(
      ResourceList<HeroUpgradeDefinition>::Get("Hero_Upgrade_Size")));
}

// Each of these is refused with a word to the player, and the file stays as it was.
TEST_F(ProfileLoad, RefusesAForeignDamagedOrHostileUserRecordAndTouchesNoFile) {
  Bytes cut = Golden("user");
  // Takes the last nine bytes away, so the stream stops before its end.
  cut.resize(cut.size() - 9);
  const Bytes huge{0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x7f};
  auto unknownDifficulty = Deserialize<UserSave>(Golden("user"));
  // These two records are well formed as streams, but hold a difficulty outside the enumeration
  // and a level of 1'073'741'824. They must be refused for their values.
  unknownDifficulty->maxDifficulty = static_cast<Difficulty>(-3);
  auto overLevelled = Deserialize<UserSave>(Golden("user"));
  overLevelled->inventory->upgrades.at(0)->upgrade->level = 1 << 30;
  const std::map<std::string, Bytes> files{{"another record", Golden("settings")},
                                           {"unknown difficulty", Serialize(*unknownDifficulty)},
                                           {"upgrade level too high", Serialize(*overLevelled)},
                                           {"cut short", cut},
                                           {"not a stream", {'h', 'i'}},
                                           {"hostile header", huge}};
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what);
    PutOnDisk("user", bytes);
    // A good header in another slot shows that refusing the user record does not stop the slots
    // from being read.
    PutOnDisk("campaign-1.meta", Golden("campaign-2.meta"));
    Reload();
    EXPECT_THAT(Question(), HasSubstr("'user'."));
    Answer(true);
    EXPECT_THAT(TakeErrors(), Not(IsEmpty()));
    // The golden record has a count of 3, so 0 shows that a fresh record is in use and nothing of
    // the refused one came through.
    EXPECT_EQ(Profile::userSave->campaignCount, 0);
    EXPECT_TRUE(OnDisk("user") == bytes);
    EXPECT_TRUE(Profile::meta->campaigns.at(1));
  }
}

TEST_F(ProfileLoad, OnceTheMenusAreThereTheGamesOwnDialogSaysThatAFileIsUnreadable) {
  PutOnDisk("settings", {'h', 'i'});
  Reload();
  // The refusal reaches the menus from the storage's thread, and the rest of the profile is read
  // there after it, so on a busy machine both may take many frames more: wait for them, giving
  // the thread a moment each frame, a bounded number of frames.
  for (int frame = 0; frame < 20000 && (FindAll<ModalOverlay>().empty() || Profile::Loading());
       ++frame) {
    RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_THAT(TakeErrors(), Not(IsEmpty()));
  const auto shown = FindAll<ModalOverlay>();
  ASSERT_THAT(shown, SizeIs(1));
  EXPECT_EQ(shown[0]->title->GetText(), "Error") << "the game's own question, not the platform's";
  EXPECT_THAT(shown[0]->message->GetText(), EndsWith(" 'settings'."));
  // The refused settings are replaced by a usable record, and loading comes to its end in spite of
  // the refusal.
  EXPECT_TRUE(Profile::userSettings && !Profile::Loading());
}

TEST_F(ProfileLoad, AHeroWhoseVoiceIsGoneSpeaksWithTheGeneratorsFirstVoice) {
  Bytes stream = Golden("campaign-2");
  // "Gruff" becomes "Groff", a voice that the game does not have.
  const std::string_view gruff = "Gruff";
  const auto at = std::search(stream.begin(), stream.end(), gruff.begin(), gruff.end());
  ASSERT_NE(at, stream.end());
  // The third letter changes and the length does not, so the rest of the stream still reads as
  // before.
  at[2] = 'o';

  const auto generator = Make<HeroGeneratorUI>();
  generator->maleVoices = {ResourceList<HeroVoice>::Get("Deep"),
                           ResourceList<HeroVoice>::Get("Gruff")};
  // Called by hand, with the voices already in place. The first of them, "Deep", is what the hero
  // with the unknown voice gets.
  generator->OnGameAwake();
  const auto restored = Deserialize<CampaignSave>(stream);
  EXPECT_EQ(restored->heroes.at(1)->voice, ResourceList<HeroVoice>::Get("Deep"));

  Destroy(generator);
  // With the generator gone there is no voice to fall back on. The campaign still loads, and the
  // hero's voice is null.
  RunFrames();
  EXPECT_FALSE(Deserialize<CampaignSave>(stream)->heroes.at(1)->voice);
}

TEST_F(ProfileLoad, APictureKeepsTheColourOfItsClearPixels) {
  CampaignSave campaign;
  campaign.paintAtlas = std::make_shared<SavedTexture>(2, 1);
  // Alpha is 0 but the colour is not. An encoder that blanks clear pixels would lose the 200, 40
  // and 10.
  campaign.paintAtlas->Tex()->SetPixel(1, 0, Color32(200, 40, 10, 0));
  const auto read = Deserialize<CampaignSave>(Serialize(campaign));
  EXPECT_EQ(read->paintAtlas->Tex()->GetPixel(1, 0), Color32(200, 40, 10, 0));
}

// A save keeps the picture's bytes from the save or the load before while its pixels stand
// still, and encodes them again once anything has painted on it or put a new picture in its place.
TEST_F(ProfileLoad, EachSaveHoldsThePictureAsItIsThen) {
  CampaignSave saved;
  saved.paintAtlas = std::make_shared<SavedTexture>(2, 1);
  saved.paintAtlas->Tex()->SetPixel(1, 0, Color32(200, 40, 10, 0));
  // The result is dropped on purpose: this save encodes the picture once, so the next one can
  // reuse its bytes. Loading and saving again then tests the bytes kept from a load.
  Serialize(saved);
  const std::shared_ptr<CampaignSave> loaded = Deserialize<CampaignSave>(Serialize(saved));
  EXPECT_EQ(Deserialize<CampaignSave>(Serialize(*loaded))->paintAtlas->Tex()->GetPixel(1, 0),
            Color32(200, 40, 10, 0));

  CampaignSave& campaign = *loaded;
  // The same texture is painted on through this one reference between saves, so a change has to be
  // noticed on the texture itself.
  const engine::Ref<PixelTexture> tex = campaign.paintAtlas->Tex();

  // A single pixel, a fill and a whole new image are three separate ways to change the picture.
  // Each comes right after a save, when old bytes are there to be reused by mistake.
  tex->SetPixel(0, 0, Color32(10, 20, 30, 255));
  EXPECT_EQ(Deserialize<CampaignSave>(Serialize(campaign))->paintAtlas->Tex()->GetPixel(0, 0),
            Color32(10, 20, 30, 255));
  tex->Fill(Color32(1, 2, 3, 4));
  EXPECT_EQ(Deserialize<CampaignSave>(Serialize(campaign))->paintAtlas->Tex()->GetPixel(1, 0),
            Color32(1, 2, 3, 4));
  tex->SetImage(Image(2, 1, Color32(5, 6, 7, 8)));
  EXPECT_EQ(Deserialize<CampaignSave>(Serialize(campaign))->paintAtlas->Tex()->GetPixel(0, 0),
            Color32(5, 6, 7, 8));
}

TEST_F(ProfileLoad, RefusesACampaignWhosePictureClaimsToBeHuge) {
  CampaignSave campaign;
  campaign.levelAtlas = std::make_shared<SavedTexture>(2, 2);
  Bytes stream = Serialize(campaign);
  // The untouched stream has to load, so that the refusal below can only come from the changed
  // width.
  EXPECT_TRUE(Deserialize<CampaignSave>(stream)->levelAtlas->Tex());

  // The PNG's own width, behind its eight-byte signature and the first chunk's length and name.
  const Bytes signature{0x89, 'P', 'N', 'G'};
  const auto png = std::search(stream.begin(), stream.end(), signature.begin(), signature.end());
  ASSERT_NE(png, stream.end());
  const uint8_t huge[] = {0x00, 0x01, 0x86, 0xa0};
  // The width starts at offset 16: 8 bytes of signature, 4 of length and 4 of name. PNG stores it
  // with the highest byte first, so 0x000186a0 is 100'000. The height stays 2, which gives the
  // sizes in the expected message.
  std::copy(std::begin(huge), std::end(huge), png + 16);
  try {
    Deserialize<CampaignSave>(stream);
    ADD_FAILURE() << "the picture was taken";
  } catch (const std::exception& error) {
    EXPECT_THAT(error.what(), HasSubstr("100000 by 2 pixels"));
  }
}

TEST_F(ProfileLoad, SettingsThatNoLanguageOrScreenCouldShowFallBackToWhatTheGameCan) {
  UserSettings settings;
  // A number that no language has must lead to the system's language when the settings are read.
  settings.SetLanguage(static_cast<UserSettings::Language>(40));
  settings.SetDisplaySafeArea(0.95f);
  Bytes stream = Serialize(settings);
  // "_displaySafeArea" becomes a member that the game does not know, so it reads as absent.
  const std::string_view member = "_displaySafeArea";
  const auto at = std::search(stream.begin(), stream.end(), member.begin(), member.end());
  ASSERT_NE(at, stream.end());
  // Changing one letter's case keeps the name's length, so the stream stays readable. The safe
  // area then comes back as 1 and not as the 0.95 that was stored.
  at[1] = 'D';

  const auto read = Deserialize<UserSettings>(stream);
  EXPECT_EQ(read->GetLanguage(), UserSettings::GetSystemLanguage());
  EXPECT_EQ(read->DisplaySafeArea(), 1);
  EXPECT_FALSE(read->ShowBlood());
}

// Built on the plain engine fixture, so the profile is started by the test itself and by the title
// screen.
class ProfileStartup : public test::EngineTest {
 protected:
  ProfileStartup() { FileSystem::SetPersistentFolder(folder.Path()); }
  ~ProfileStartup() override {
    // The world is torn down while the save folder is still set. The path is cleared next, before
    // the folder member is destroyed, which happens after this body.
    World::Reset();
    FileSystem::SetPersistentFolder({});
  }

  test::TemporaryFolder folder;
};

TEST_F(ProfileStartup, TheTitleSetsThePlatformUpAndReadsTheProfileOncePressed) {
  FileSystem::Replace(folder.Path() / "Saves/user", Golden("user"));
  Profile::GameInit();
  Instantiate(Assets::Template("MenuSystem"));
  const auto title = Instantiate(Assets::Template("TitleScreen"))->GetComponent<AccountLoader>();
  RunFrames(3);
  EXPECT_TRUE(BasePlatformManager::Initialized());
  ASSERT_TRUE(title->ShownStart());
  // The title has run for three frames with a user record waiting on disk, and still nothing may
  // be loading until it is activated.
  EXPECT_FALSE(Profile::Loading()) << "nothing is read before the player presses start";
  EXPECT_TRUE(title->PlatformReadyActivate());
  ASSERT_TRUE(Profile::Loading());
  // Reading goes on across frames, so frames are run until it is done. The limit turns a load that
  // never ends into a failure instead of a hang.
  for (int frame = 0; Profile::Loading() && frame < 100'000; ++frame) {
    RunFrames();
    std::this_thread::yield();
  }
  ASSERT_TRUE(Profile::userSave);
  EXPECT_EQ(Profile::userSave->campaignCount, 3);
  // The list has its full number of slots even though the folder holds no campaign.
  EXPECT_THAT(Profile::meta->campaigns, SizeIs(MetaSave::maxCampaignSlots));
}

}  // namespace
}  // namespace skerwind
