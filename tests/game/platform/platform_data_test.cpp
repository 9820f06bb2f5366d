/*
 * Checks the platform databases, some with the shipped content and some with small records added
 * by the test. A static front such as `Statistics` or `AgeRating` is pointed at a record by its
 * setup call, and later queries answer from whatever that call found. A setup that finds nothing
 * must leave answers a caller can handle, which is why missing records are tested alongside good
 * ones.
 */
#include "game/platform/android/gpgs_ids.h"
#include "game/platform/data/acheivements.h"
#include "game/platform/data/age_rating.h"
#include "game/platform/data/presence.h"
#include "game/platform/data/statistics.h"
#include "game/platform/databases/platform_age_rating_database.h"
#include "game/platform/databases/platform_database.h"
#include "game/platform/databases/platform_network_database.h"
#include "game/platform/databases/sony_service_database.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using namespace testing;
using PlatformData = test::EngineTest;

TEST_F(PlatformData, EveryAchievementHasAStoreIdOfItsOwn) {
  Acheivements::AcheivementSetup();
  std::set<std::string_view> ids;
  for (const std::string& key : Acheivements::AcheivementKeys()) {
    ids.insert(GPGSIds::GetIdFromString(key));
  }
  // The set drops duplicates, so eleven entries mean that no two achievements share an id. The
  // length check catches a key that has no proper id.
  EXPECT_THAT(ids, AllOf(SizeIs(11), Each(SizeIs(16))));
}

TEST_F(PlatformData, AnswersNeutrallyWithoutItsAssets) {
  // Achievements are pointed at the presence record, which is of no use to them, and the other two
  // at a name that does not exist. Only the Sony services log an error; the rest just give neutral
  // answers.
  Acheivements::AcheivementSetup("Platform/PresenceData");
  Presence::PreseneceSetup("Nowhere");
  SonyServiceDatabase::ApplySonyServiceInfo("Nowhere");
  EXPECT_EQ(Acheivements::AcheivementPS4Index("ACHIEVEMENT_COLD_STEEL"), -1);
  EXPECT_EQ(Acheivements::AcheivementLargestPS4(), 0);
  EXPECT_EQ(Presence::GetConnecter(), std::nullopt);
  EXPECT_THAT(TakeErrors(),
              ElementsAre("[SSD] Failed to load service database | Location: Nowhere"));

  Presence::PreseneceSetup();
  EXPECT_EQ(Presence::GetDiscordImage("MAIN_MENU"), "main_menu");
  EXPECT_EQ(Presence::GetSteamStatus("MAIN_MENU"), std::nullopt);
}

TEST_F(PlatformData, TheNetworkChannelsHaveRealPorts) {
  const auto network =
      LoadDatabase<PlatformNetworkDatabase>("", "Platform/NetworkData")->XboxNetwork;
  EXPECT_THAT((std::vector{network.TCPPort, network.UDPPort, network.ChatPort}),
              Each(AllOf(Gt(0), Le(65535))));
}

TEST_F(PlatformData, TheFirstStatisticOfAKeyCountsAndUnlocksWhatItsValueReaches) {
  // The list holds an empty entry, which is skipped, and KILLS twice, where the first one counts:
  // "ignored" must not turn up among the Xbox names.
  AddContent("data", R"(
name: Sample
class: PlatformStatisticsDatabase
_serializer:
  - {key: KILLS, achievements: [[TEN, 10], [FIFTY, 50]]}
  - null
  - {key: KILLS, xboxAPI: ignored}
  - {key: COINS, xboxAPI: coins}
)");
  Statistics::StatisticsSetup("Sample");
  EXPECT_THAT(Statistics::StatisticList(), ElementsAre("KILLS", "COINS"));
  EXPECT_THAT(Statistics::StatisticAllXbox(), ElementsAre("coins"));

  std::vector<std::string> unlocked;
  // 49.9 reaches only the threshold of 10, while 50.0 reaches both because a threshold counts as
  // reached when equalled. TEN appears twice, since earlier unlocks are not remembered here.
  for (const float value : {49.9f, 50.0f}) {
    Statistics::StatisticAchievementUnlock(
        "KILLS", value, [&](const std::string& key) { unlocked.push_back(key); });
  }
  EXPECT_THAT(unlocked, ElementsAre("TEN", "TEN", "FIFTY"));
  EXPECT_EQ(Statistics::StatisticAchievementUnlockCheck("KILLS", 50, 1), "FIFTY");
  // -1 and 2 lie outside the two achievements; 1 is a valid index, but a value of 10 does not
  // reach its 50.
  for (const int index : {-1, 1, 2}) {
    EXPECT_EQ(Statistics::StatisticAchievementUnlockCheck("KILLS", 10, index), std::nullopt);
  }
}

TEST_F(PlatformData, KnowsRatingBoardsInAnyCaseButRegionsOnlyExactly) {
  using Ratings = PlatformAgeRatingDatabase;
  EXPECT_EQ(Ratings::GetBoardAge("pegi (portugal)", "16"), 16);
  EXPECT_EQ(Ratings::GetSonyLevelAge("cero", "statistical"), 3);
  // A known board with an unknown level gives -1, whereas an unknown board gives 11.
  EXPECT_EQ(Ratings::GetSonyLevelAge("ESRB", "Z"), -1);
  EXPECT_EQ(Ratings::GetSonyLevelAge("Nobody", "A"), 11);

  AddContent("data", R"(
name: Sample
class: PlatformAgeRatingDatabase
_serializer: [{board: PEGI, AgePS4: "12", AgeNone: "7"}, {board: usk}, {board: ESRB, ps4Active: true}]
)");
  const auto ratings = Assets::Get<Ratings>("Sample");
  AgeRating::AgeRatingSetup("Sample");
  // ESRB starts out active in the record, so finding only PEGI active shows that choosing a region
  // also switches the other boards off.
  ratings->ActivatePS4("SIEE");
  for (const std::string& board : AgeRating::AgeKeys()) {
    EXPECT_EQ(AgeRating::AgePS4Active(board), board == "PEGI") << board;
  }
  EXPECT_EQ(ratings->AgePS4Publish("PEGI"), 5);
  EXPECT_EQ(ratings->Age("PEGI"), "7");
}

TEST_F(PlatformData, AddsAConsoleRegionOnce) {
  const auto services = CreateAsset<SonyServiceDatabase>();
  // Asking for the index of an unknown region adds it, and the second "A" finds the first.
  // Removing "A" then leaves just "B" at index 0; a duplicate would have left two labels.
  for (const char* region : {"A", "B", "A"}) services->GetRegionIndex(region);
  services->RemoveRegion("A");
  services->ActivatePS4("B");
  EXPECT_EQ(std::tuple(services->activeRegion, services->Labels.size()), std::tuple(0, 1u));
}

}  // namespace
}  // namespace skerwind
