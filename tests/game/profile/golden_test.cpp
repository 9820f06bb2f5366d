/*
 * Serializes fixed sample records and compares the bytes with golden files kept beside the tests,
 * then reads those files back. The Sample functions supply the data and Check runs a sample
 * through writing, comparing, reading and writing again. The clock is pinned before a test body
 * starts, so the bytes do not depend on the day of the run. The last test reads single values out
 * of the files, so a changed sample needs new golden files and often new expectations there; the
 * profile loading tests use the same files.
 */
#include <fstream>

#include "engine/host/file_system.h"
#include "engine/serial/date_time.h"
#include "engine/serial/serializer.h"
#include "engine/serial/stream_reader.h"
#include "game/foundation/access/resource_list.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_voice.h"
#include "game/input/input_map_storage_utils.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/profile/records/user_save.h"
#include "game/profile/records/user_settings.h"
#include "profile_test.h"

namespace skerwind {
namespace {

using InputMapStorageUtils::PlayerData;

// Noon of the 28th of February 2026, in ticks since the year 1.
const DateTime kSavedAt(639'078'768'000'000'000, DateTime::Kind::Utc);

// Looks the upgrade up among the loaded resources, so it can be called only once the fixture has
// loaded them, not while static objects are being built.
Ref<HeroUpgradeDefinition> Upgrade(std::string_view name) {
  return ResourceList<HeroUpgradeDefinition>::Get(name);
}

UserSave SampleUserSave() {
  UserSave user;
  user.savedPlayTime = 3725;
  user.campaignCount = 3;
  user.stats->heroesDied = 4;
  user.campaignPrefs = {Difficulty::Hard, true, false};
  user.completionCounts[Difficulty::Normal] = 2;
  user.maxDifficulty = Difficulty::VeryHard;
  // The last argument makes the upgrade a starting item, so the file holds an entry at level 1 and
  // a filled list of starting items.
  user.inventory->Add(Upgrade("Hero_Upgrade_Size"), 1, true);
  return user;
}

UserSettings SampleSettings() {
  UserSettings settings;
  settings.SetLanguage(UserSettings::Language::Portugese);
  settings.targetFramerate = 60;
  settings.musicVolume = 7;
  settings.gamepadLayout = UserSettings::GamepadLayout::QuickSelect;
  settings.SetDisplaySafeArea(0.95f);
  settings.SetCursorBehaviour(UserSettings::CursorBehaviour::OneButton);
  return settings;
}

// The first map sets nothing but its Xml and the second fills the other members too, so the file
// covers both defaulted and given values.
PlayerData SampleControlMap() {
  PlayerData maps;
  maps.mapData.push_back({.Xml = "<map keys=\"wasd\"/>"});
  maps.mapData.push_back({.ControllerType = engine::ControllerType::Joystick,
                          .Xml = "<map/>",
                          .KnownActionIds = std::vector{1, 2, 5},
                          .HardwareGuid = "03000000-pad"});
  return maps;
}

// The two levels and two heroes differ on purpose. Level 0 is 7 wide with seed 77 and hero id -1;
// level 1 is 8 wide with seed 78, hero id 0 and an item. The time stamp is not set here, yet the
// golden file holds the pinned time.
CampaignSave SampleCampaign() {
  CampaignSave campaign;
  campaign.seed = 1234;
  for (int index = 0; index < 2; ++index) {
    auto level = std::make_shared<LevelState>();
    level->nameTerm = fmt::format("LEVEL/NAME/{}", index);
    level->index = index;
    level->seed = 77 + index;
    level->coinTarget = 9;
    level->width = 7 + index;
    level->height = 2;
    level->heroId = index == 1 ? 0 : -1;
    level->objectReferences.push_back({LevelObjectReference::Key::Forest, "Pine"});
    if (index == 1) level->SetItem(Upgrade("Hero_Upgrade_Size"));
    campaign.levelStates.push_back(level);
  }
  for (int id = 0; id < 2; ++id) {
    auto hero = std::make_shared<HeroDefinition>();
    hero->id = id;
    hero->nameTerm = fmt::format("HERO/NAME/{}", id);
    // Hero 1 has to keep the voice "Gruff": a loading test searches the golden bytes for that name
    // and expects to find it on this hero.
    hero->voice = ResourceList<HeroVoice>::Get(id == 0 ? "Deep" : "Gruff");
    hero->recruited = id == 0;
    hero->SetupHeroState(id == 0, {}, {Upgrade("Spear"), 1}, {});
    hero->statistics = std::make_shared<HeroStats>();
    hero->statistics->KilledViking(VikingType::Beserker, 3);
    campaign.heroes.push_back(hero);
  }
  campaign.inventory.push_back(SerializableHeroUpgrade::Of(Upgrade("Hero_Upgrade_Size"), 0));
  campaign.coinBank = 42;
  campaign.turnCount = 5;
  campaign.savedPlayTime = 600;
  campaign.prefs = {Difficulty::Normal, false, true};
  campaign.Saw(VikingType::Beserker);
  return campaign;
}

CampaignSaveMeta SampleHeader() {
  CampaignSave campaign = SampleCampaign();
  campaign.saveTimeStamp = kSavedAt;
  CampaignSaveMeta header(campaign);
  // Slots count from zero, so slot 2 belongs to the file "campaign-2.meta", while the name shown
  // to the player says 3.
  header.SetSaveSlot(2);
  header.displayName = "Campaign 3";
  header.campaignNumber = 3;
  return header;
}

std::filesystem::path GoldenFile(std::string_view name) {
  return std::filesystem::path(SKERWIND_TESTS_DIR) / "game/profile/golden" / name;
}

class Golden : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    // The samples are built in the test body, after this, so a time taken from the clock is
    // already the pinned one.
    DateTime::PinNow(kSavedAt);
  }

  /// Writes `sample`, and reads and writes the golden file again: both must be its bytes. With
  /// SKERWIND_WRITE_GOLDEN set, the sample becomes the golden file instead.
  template <class Record>
  void Check(std::string_view name, Record sample, size_t rootMembers) {
    SCOPED_TRACE(name);
    const Bytes written = Serialize(sample);
    // Any value of the variable counts, even an empty one. The file read next is then the one just
    // written, so the first comparison cannot fail, while reading it back is still tested.
    if (std::getenv("SKERWIND_WRITE_GOLDEN")) FileSystem::Replace(GoldenFile(name), written);

    const std::optional<Bytes> golden = FileSystem::Read(GoldenFile(name));
    ASSERT_TRUE(golden);
    // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print the bytes of both
    // sides.
    EXPECT_TRUE(written == *golden) << "the format has changed";
    const std::shared_ptr<Record> read = Deserialize<Record>(*golden);
    EXPECT_TRUE(Serialize(*read) == *golden) << "a record does not come back as it was";

    // Parses the stream without going through Record and counts the members that the root's class
    // lists there. A member added to a record therefore changes both the golden bytes and the
    // number passed in by the test.
    const nrbf::RecordGraph graph = nrbf::ReadStream(*golden);
    const nrbf::Node& root = graph.nodes[graph.root];
    EXPECT_EQ(graph.classes[root.type].members.size(), rootMembers);
  }
};

TEST_F(Golden, EveryRootRecordKeepsItsLayout) {
  Check("user", SampleUserSave(), 7);
  Check("settings", SampleSettings(), 18);
  Check("control map - 0", SampleControlMap(), 1);
  Check("campaign-2", SampleCampaign(), 29);
  Check("campaign-2.meta", SampleHeader(), 18);
}

// Works from the stored files alone and builds no sample. Voices and upgrades are compared as
// references, so a name read from the file has to lead back to the very resource that the game has
// loaded.
TEST_F(Golden, ACampaignComesBackWithItsHeroesLevelsAndWhatTheyShare) {
  const auto campaign = Deserialize<CampaignSave>(*FileSystem::Read(GoldenFile("campaign-2")));
  ASSERT_EQ(campaign->heroes.size(), 2u);
  const HeroDefinition& first = *campaign->heroes[0];
  EXPECT_EQ(first.voice, ResourceList<HeroVoice>::Get("Deep"));
  EXPECT_EQ(first.GetUpgradeLevel(*Upgrade("Spear")), 1);
  EXPECT_EQ(first.Stats().GetVikingsKilled(VikingType::Beserker), 3);
  ASSERT_EQ(campaign->levelStates.size(), 2u);
  EXPECT_EQ(campaign->levelStates[1]->Item(), Upgrade("Hero_Upgrade_Size"));
  EXPECT_EQ(campaign->levelStates[0]->objectReferences.at(0).name, "Pine");
  EXPECT_EQ(campaign->saveTimeStamp, kSavedAt);
  EXPECT_TRUE(campaign->HasEverSeen(VikingType::Beserker));

  const auto settings = Deserialize<UserSettings>(*FileSystem::Read(GoldenFile("settings")));
  EXPECT_EQ(settings->GetLanguage(), UserSettings::Language::Portugese);
  EXPECT_FLOAT_EQ(settings->DisplaySafeArea(), 0.95f);
}

}  // namespace
}  // namespace skerwind
