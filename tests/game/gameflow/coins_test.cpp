#include <gmock/gmock.h>

#include <algorithm>

#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/campaign/checkpoint_house.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/coin_dispenser.h"
#include "game/gameflow/level/end_of_level.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/level_seams.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_stats.h"
#include "game/profile/records/user_save.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "support/counting_platform.h"
#include "support/engine_test.h"
#include "support/nav_field.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using Reason = EndOfLevel::Reason;

/// A player's squad whose hero carries a philosopher's stone, with the stone's own coin list.
class StoneSquad : public Squad, public IPlayerSquad {
 public:
  REFLECT(StoneSquad, Squad);

  Shared<HeroDefinition> HeroRecord() const override { return {}; }
  bool HasHeroAgent() const override { return true; }
  bool SquadAlive() const override { return true; }
  bool HasEvacuation() const override { return false; }
  EvacuationState Evacuation() const override { return EvacuationState::None; }
  int StoneCoins() const override { return 2; }
  Ref<Transform> StoneCoinSpawn() const override { return transform; }
  std::vector<Ref<DispensedCoin>>* StoneCoinsShown() override { return &shown; }

  std::vector<Ref<DispensedCoin>> shown;
};

DECLARE(StoneSquad) {}

/// The game's own coin dispenser beside a level manager, over a village of houses worth the
/// coins the test asks for, in a row along x.
class CoinsTest : public test::EngineTest {
 protected:
  CoinsTest() {
    Profile::userSave = std::make_shared<UserSave>();
    manager = Make<IslandGameplayManager>();
    end = manager->sceneObject->AddComponent<EndOfLevel>();
    manager->endOfLevel = end;
    dispenser = Instantiate(Assets::Template<CoinDispenser>("Coins"), manager->transform);
    dispenser->OnGameAwake();
    island = Make<Island>();
    village = Make<Village>(island->transform);
    island->village = village;
    houseRoot = SceneObject::Create("Houses", island->transform)->transform;
  }

  ~CoinsTest() override { Profile::userSave = nullptr; }

  void Build(const std::vector<int>& coins, bool church = false) {
    for (size_t i = 0; i < coins.size(); ++i) {
      const auto object = SceneObject::Create("House", houseRoot);
      object->transform->SetPosition({1.0f + static_cast<float>(i), 0, 1});
      const auto house = object->AddComponent<House>();
      house->coinCount = coins[i];
      house->vertBounds = Bounds({0, 0, 0}, {0.4f, 1, 0.4f});
      house->coinSpawnPos = SceneObject::Create("Coins", object->transform)->transform;
      house->coinSpawnPos->SetLocalPosition({0, 0.6f, 0});
      SceneObject::Create("Box", object->transform)
          ->AddComponent<BoxCollider>()
          ->SetSize({0.5f, 0.6f, 0.5f});
      if (church && i + 1 == coins.size()) object->AddComponent<CheckpointHouse>();
    }
    auto build = village->Build({.houseRoot = houseRoot, .navMesh = FlatNavField(8)});
    while (build.Step()) {
    }
    auto setup = dispenser->OnSetupRoutine(island);
    while (setup.Step()) {
    }
  }

  /// Runs the payout to its end and returns the coin sounds it made, burnt ones as "Burnt".
  std::vector<std::string> Payout(Reason reason) {
    end->reason = reason;
    dispenser->StartRoutine(dispenser->DispenseCoinsRoutine(false));
    RunFor(12);
    std::vector<std::string> heard;
    for (const std::string& name : sounds.Take()) {
      if (name.starts_with("UI/InGame/Coin0")) heard.push_back(name.substr(15));
      if (name == "UI/InGame/CoinBurnt") heard.push_back("Burnt");
    }
    return heard;
  }

  test::PostedSounds sounds;
  Ref<CountingPlatform> platform = Make<CountingPlatform>();
  Ref<IslandGameplayManager> manager;
  Ref<EndOfLevel> end;
  Ref<CoinDispenser> dispenser;
  Ref<Island> island;
  Ref<Village> village;
  Ref<Transform> houseRoot;
};

// The chime rises across the paying houses, a house without coins is passed over, and every coin
// shown is counted once.
TEST_F(CoinsTest, StandingHousesPayTheirCoinsInColumnsWithARisingChime) {
  Build({2, 0, 3});
  EXPECT_THAT(Payout(Reason::Won), ElementsAre("1", "2", "2", "3", "3"));
  EXPECT_EQ(dispenser->TotalCoins(), 5);
  EXPECT_EQ(dispenser->AvailableCoins(), 5);
  ASSERT_EQ(dispenser->ActiveGoldCoins().size(), 5u);
  // Each coin hangs in its house's column, the first at the padding and the others a step apart.
  const Ref<House> third = village->houses[2];
  for (int i = 0; i < 3; ++i) {
    const Ref<DispensedCoin> coin = dispenser->ActiveGoldCoins()[2 + i];
    EXPECT_TRUE(coin->sceneObject->IsActiveInHierarchy());
    EXPECT_EQ(coin->transform->Parent(), third->coinSpawnPos);
    EXPECT_NEAR(coin->transform->LocalPosition().y,
                dispenser->coinPadding + dispenser->coinSpacing * static_cast<float>(i), 1e-5f);
  }
  EXPECT_EQ(platform->raised["STAT_GOLD_COLLECTED"], 5);
  EXPECT_EQ(Profile::userSave->stats->coinsCollected, 5);
}

// Houses stand mirrored as often as not; a coin that took the mirror over would turn its back to
// the view and not be drawn.
TEST_F(CoinsTest, ACoinOverAMirroredHouseIsNotMirrored) {
  Build({1});
  village->houses[0]->transform->SetLocalScale({-1, 1, 1});
  Payout(Reason::Won);
  ASSERT_EQ(dispenser->ActiveGoldCoins().size(), 1u);
  const Vec3 scale = dispenser->ActiveGoldCoins()[0]->transform->WorldScale();
  EXPECT_GT(scale.x, 0);
  EXPECT_GT(scale.z, 0);
}

TEST_F(CoinsTest, ABurntHousesCoinsGoUpInSmokeAndTheNextHouseStartsTheChimeAgain) {
  Build({2, 2});
  village->houses[0]->StartLevelPillaged();
  EXPECT_THAT(Payout(Reason::Won), ElementsAre("Burnt", "Burnt", "1", "2"));
  EXPECT_EQ(dispenser->TotalCoins(), 2);
  for (const Ref<DispensedCoin>& coin : dispenser->ActiveGoldCoins())
    EXPECT_EQ(coin->transform->Parent(), village->houses[1]->coinSpawnPos);
}

// Nothing is paid for a lost level, not even by the houses still standing.
TEST_F(CoinsTest, ALostLevelPaysNothingAndCountsNothing) {
  Build({1, 3});
  EXPECT_THAT(Payout(Reason::Wiped), ElementsAre("Burnt", "Burnt", "Burnt", "Burnt"));
  EXPECT_EQ(dispenser->TotalCoins(), 0);
  EXPECT_TRUE(dispenser->GoldCoins().InUse().empty());
  EXPECT_FALSE(platform->raised.contains("STAT_GOLD_COLLECTED"));
  EXPECT_EQ(Profile::userSave->stats->coinsCollected, 0);
}

TEST_F(CoinsTest, AStandingChurchGivesAnUncountedTokenAndABurntOneNone) {
  Build({1, 1}, true);
  ASSERT_TRUE(village->checkpointHouse);
  Payout(Reason::Won);
  ASSERT_EQ(dispenser->CheckpointTokens().InUse().size(), 1u);
  const Ref<DispensedCoin> token = dispenser->CheckpointTokens().InUse()[0];
  EXPECT_EQ(token->transform->Parent(), village->houses[1]->coinSpawnPos);
  EXPECT_NEAR(token->transform->LocalPosition().y, dispenser->coinPadding, 1e-5f);
  EXPECT_EQ(dispenser->TotalCoins(), 2);

  dispenser->OnWipe(island);
  village->houses[1]->StartLevelPillaged();
  dispenser->OnSetupRoutine(island).Finish();
  Payout(Reason::Won);
  EXPECT_TRUE(dispenser->CheckpointTokens().InUse().empty());
  EXPECT_EQ(dispenser->TotalCoins(), 1);
}

// The coins wait under the dispenser between payouts, so they outlive the island they were shown
// on, and the next payout needs no new ones.
TEST_F(CoinsTest, TheWipeTakesEveryCoinBackUnderTheDispenserWhereItOutlivesTheIsland) {
  Build({2, 3}, true);
  Payout(Reason::Won);
  const int capacity = dispenser->GoldCoins().Capacity();
  dispenser->OnWipe(island);
  EXPECT_EQ(dispenser->TotalCoins(), 0);
  EXPECT_EQ(dispenser->AvailableCoins(), 0);
  EXPECT_TRUE(dispenser->ActiveGoldCoins().empty());
  EXPECT_TRUE(dispenser->GoldCoins().InUse().empty());
  EXPECT_TRUE(dispenser->CheckpointTokens().InUse().empty());

  Destroy(island->sceneObject);
  RunFrames(2);
  std::vector<Ref<DispensedCoin>> parked = dispenser->GoldCoins().Available();
  parked.insert(parked.end(), dispenser->CheckpointTokens().Available().begin(),
                dispenser->CheckpointTokens().Available().end());
  ASSERT_EQ(static_cast<int>(dispenser->GoldCoins().Available().size()), capacity);
  for (const Ref<DispensedCoin>& coin : parked) {
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->transform->Parent(), dispenser->transform);
    EXPECT_FALSE(coin->sceneObject->IsActiveSelf());
  }
}

TEST_F(CoinsTest, CoinsTakenAndPutBackStayWithinWhatWasPaid) {
  Build({2});
  EXPECT_FALSE(dispenser->ExtractCoin());
  Payout(Reason::Won);
  EXPECT_FALSE(dispenser->ReturnCoin());
  EXPECT_TRUE(dispenser->ExtractCoin());
  EXPECT_TRUE(dispenser->ExtractCoin());
  EXPECT_FALSE(dispenser->ExtractCoin());
  EXPECT_EQ(dispenser->AvailableCoins(), 0);
  EXPECT_TRUE(dispenser->ReturnCoin());
  EXPECT_EQ(dispenser->AvailableCoins(), 1);
  EXPECT_EQ(dispenser->TotalCoins(), 2);
}

// The stone's coins stand in the stone's own list while they hang over the hero, red, and leave it
// once they have dropped; they count with the houses' coins.
TEST_F(CoinsTest, AStonesCoinsAreListedOnTheStoneWhileTheyShow) {
  island->english = Make<Faction>(island->transform);
  const Ref<StoneSquad> squad = Make<StoneSquad>(island->english->transform);
  squad->faction = island->english;
  island->english->allSquads.push_back(squad);
  Build({1});
  end->reason = Reason::Won;
  dispenser->StartRoutine(dispenser->DispenseCoinsRoutine(false));
  for (int frame = 0; frame < 300 && squad->shown.size() < 2; ++frame) RunFrames();
  ASSERT_EQ(squad->shown.size(), 2u);
  for (const Ref<DispensedCoin>& coin : squad->shown) {
    EXPECT_EQ(coin->transform->Parent(), squad->transform);
    EXPECT_THAT(dispenser->ActiveGoldCoins(), testing::Contains(coin));
  }
  RunFor(12);
  EXPECT_TRUE(squad->shown.empty());
  EXPECT_EQ(dispenser->TotalCoins(), 3);
}

}  // namespace
}  // namespace skerwind
