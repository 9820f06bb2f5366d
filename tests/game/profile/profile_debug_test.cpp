/*
 * Checks the object dumper on a small reflected record, then the debug helpers that change or
 * print the current profile. The helper tests start from a reloaded profile with a new campaign,
 * call a helper and look at Profile's records directly, so a helper that changed something else
 * would be noticed. Where saving matters, the disk is looked at as well.
 */
#include "game/profile/profile_debug.h"
#include "game/campaign/level_state.h"
#include "game/devtools/object_dumper.h"
#include "game/foundation/access/resource_list.h"
#include "game/heroes/hero_debug.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/user_save.h"
#include "profile_test.h"

namespace skerwind {
namespace {

using namespace testing;

// Holds a plain value, a reference, a filled list and an empty one, which are the cases that the
// expected text covers. The reference is to the same type, so records can be chained to any depth.
struct DumpSample {
  REFLECT(DumpSample);
  int x = 5;
  Shared<DumpSample> s;
  std::vector<int> l{1, 2};
  std::vector<float> empty;
};
DECLARE(DumpSample) { FIELDS(x, s, l, empty); }

TEST(ObjectDumper, WritesAFieldALineAndListsTheirElementsOneLevelDeeper) {
  EXPECT_EQ(ObjectDumper().Dump(DumpSample{}),
            "\n    x : 5\n    s : <null>\n    l : \n        0 : 1\n        1 : 2"
            "\n    empty : List`1 [empty]");
  EXPECT_EQ(ObjectDumper().Dump(7), "7");
  EXPECT_EQ(ObjectDumper().Dump(Shared<DumpSample>()), "<null>");

  // A chain of records longer than the dump goes: the eleventh below the first prints as nothing.
  auto first = std::make_shared<DumpSample>();
  Shared<DumpSample> last = first;
  // The new record goes into the current one's s first and then becomes the current one. Fifteen
  // rounds make a chain of 16 records, counting the first.
  for (int i = 0; i < 15; ++i) last = last->s = std::make_shared<DumpSample>();
  const std::string text = ObjectDumper().Dump(first);
  size_t shown = 0;
  for (size_t at = text.find("x : 5"); at != std::string::npos; at = text.find("x : 5", at + 1))
    ++shown;
  // Each record printed contributes one "x : 5", as x keeps its default. The first and the ten
  // below it are shown, and the remaining five are not.
  EXPECT_EQ(shown, 11u);
}

class ProfileDebugTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    Reload();
    Profile::CreateNewCampaign(3);
  }
};

TEST_F(ProfileDebugTest, FillsTheInventoriesAndThePurseWithoutSavingUnlessItSaysSo) {
  const auto ring = ResourceList<HeroUpgradeDefinition>::Get("Hero_Upgrade_Size");
  ASSERT_TRUE(ring);
  ProfileDebug::FiveRingsToInventory();
  // Five rings of the same upgrade make five entries, so the campaign's inventory does not merge
  // equal ones.
  EXPECT_THAT(Profile::campaign->inventory, SizeIs(5));
  ASSERT_TRUE(Profile::userSave->inventory->Get(ring));
  ProfileDebug::ClearInventory();
  EXPECT_THAT(Profile::campaign->inventory, IsEmpty());
  // The change is measured from the coins that the new campaign already has: 100 and 5 more make
  // 105.
  const int coins = Profile::campaign->coinBank;
  ProfileDebug::Add100Coins();
  ProfileDebug::AddCoins(5);
  EXPECT_EQ(Profile::campaign->coinBank, coins + 105);
  // Nothing up to here has written the user record, so the file found further down must come from
  // MetaInventoryMaxOut.
  EXPECT_FALSE(OnDisk("user"));

  ProfileDebug::MetaInventoryMaxOut();
  Settle();
  for (const auto& definition : ResourceList<HeroUpgradeDefinition>::GetList()) {
    const auto entry = Profile::userSave->inventory->Get(definition);
    ASSERT_TRUE(entry) << definition->Name();
    // Levels count from zero, so an upgrade with three levels ends at 2.
    EXPECT_EQ(entry->Level(), definition->NumLevels() - 1) << definition->Name();
  }
  EXPECT_TRUE(OnDisk("user"));
  ProfileDebug::MetaInventoryClear();
  EXPECT_THAT(Profile::userSave->inventory->upgrades, IsEmpty());
}

TEST_F(ProfileDebugTest, SetsCompletionsAndTheHighestDifficulty) {
  EXPECT_EQ(ProfileDebug::CampaignCompletionGetCount(Difficulty::Hard), 0);
  EXPECT_EQ(ProfileDebug::CampaignCompletionSetCount(Difficulty::Hard, 4), 4);
  // Reads the record itself, so the helper's setter and getter cannot merely agree with each
  // other.
  EXPECT_EQ(Profile::userSave->CompletionCount(Difficulty::Hard), 4);
  ProfileDebug::CampaignCompletionResetAll();
  EXPECT_EQ(ProfileDebug::CampaignCompletionGetCount(Difficulty::Hard), 0);

  EXPECT_FALSE(ProfileDebug::AllowVeryHard());
  ProfileDebug::SetAllowVeryHard(true);
  EXPECT_EQ(Profile::userSave->maxDifficulty, Difficulty::VeryHard);
  EXPECT_TRUE(ProfileDebug::AllowVeryHard());
  ProfileDebug::SetAllowVeryHard(false);
  // Taking the permission away leaves Hard as the highest difficulty.
  EXPECT_EQ(Profile::userSave->maxDifficulty, Difficulty::Hard);
}

TEST_F(ProfileDebugTest, RecruitsHeroesAndLaysOneWhoDiesOnTheLastLevelPlayed) {
  auto& campaign = *Profile::campaign;
  for (int id = 0; id < 3; ++id) campaign.heroes.push_back(std::make_shared<HeroDefinition>(id));
  for (int index = 0; index < 3; ++index) {
    auto level = std::make_shared<LevelState>();
    level->index = index;
    // Levels 0 and 1 get a play count of 1 and level 2 gets 0, so the last level played is 1. That
    // is the deathLevelId expected below, not the last level in the list.
    level->playCount = index < 2;
    level->hasSprite = true;
    campaign.levelStates.push_back(level);
  }
  HeroDebug::RecruitOne();
  // RecruitOne takes the first hero in the list and leaves the next one alone.
  EXPECT_TRUE(campaign.heroes[0]->recruited);
  EXPECT_FALSE(campaign.heroes[1]->recruited);
  HeroDebug::RecruitAll();
  EXPECT_TRUE(campaign.heroes[2]->recruited);

  HeroDefinition& hero = *campaign.heroes[1];
  HeroDebug::SetConsoleAlive(hero, false);
  EXPECT_FALSE(HeroDebug::ConsoleAlive(hero));
  EXPECT_EQ(hero.deathLevelId, 1);
  HeroDebug::SetConsoleAlive(hero, true);
  EXPECT_TRUE(hero.Alive());
}

TEST_F(ProfileDebugTest, DumpsTheProfilesRecords) {
  Profile::campaign->coinBank = 321;
  // The line break and exactly four spaces tie the match to a field of the record itself; a nested
  // one would be indented further.
  EXPECT_THAT(ProfileDebug::DumpCampaignSave(), HasSubstr("\n    coinBank : 321"));
  EXPECT_THAT(ProfileDebug::DumpUserSave(), HasSubstr("\n    campaignCount : "));
  EXPECT_THAT(ProfileDebug::DumpLevelSummaries(), HasSubstr("List`1 [empty]"));
  // With no campaign open, the dump has to say so instead of failing.
  Profile::campaign = nullptr;
  EXPECT_EQ(ProfileDebug::DumpCampaignStats(), "<null>");
}

}  // namespace
}  // namespace skerwind
