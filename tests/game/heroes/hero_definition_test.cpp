/*
 * Checks the rules for buying and holding hero upgrades against a small set of content written in
 * the fixture, so that costs and levels don't follow the game's own data. A test looks an upgrade
 * up by name, puts a hero into some state, then buys through TryPurchase or asks AvailableFor, and
 * reads the effect off the hero, the coins or the upgrade. The last test covers the kill counts in
 * HeroStats and what a save does to them.
 */
#include "game/heroes/hero_definition.h"
#include "engine/serial/serializer.h"
#include "game/foundation/access/resource_list.h"
#include "game/heroes/hero_definition_extensions.h"
#include "game/heroes/hero_stats.h"
#include "game/heroes/upgrades/hero_class_upgrade_definition.h"
#include "game/heroes/upgrades/squad_size_upgrade.h"
#include "support/engine_test.h"

namespace skerwind {

/// Counts the hero's upgrades when it is attached, as the squad-size upgrade counts ranks.
class RankCountingUpgrade : public HeroUpgradeDefinition {
 public:
  REFLECT(RankCountingUpgrade, HeroUpgradeDefinition);

  void OnPurchased(HeroDefinition& hero, int) override { onPurchase = hero.Upgrades().size(); }
  void OnAttachedToHero(HeroDefinition& hero, int) override { onAttach = hero.Upgrades().size(); }

  size_t onPurchase = 0;
  size_t onAttach = 0;
};

DECLARE(RankCountingUpgrade) {}

namespace {

class HeroDefinitionTest : public test::EngineTest {
 protected:
  HeroDefinitionTest() {
    AddContent("data", R"(
name: ItemType
class: HeroUpgradeType
typeEnum: Item
---
name: ClassType
class: HeroUpgradeType
typeEnum: Class
---
name: ConsumableType
class: HeroUpgradeType
typeEnum: Consumable
---
name: RankCounter
class: RankCountingUpgrade
upgradeType: ItemType
levels: [{cost: 75}]
---
name: Spear
class: HeroClassUpgradeDefinition
upgradeType: ClassType
levels: [{cost: 5}, {cost: 15}, {cost: 25}]
squadLevelTerms: [RANK/0, RANK/1, RANK/2, RANK/3]
---
name: Pike
class: HeroClassUpgradeDefinition
upgradeType: ClassType
---
name: Grail
class: GrailUpgradeDefinition
upgradeType: ConsumableType
---
name: Rings
class: SquadSizeUpgrade
upgradeType: ItemType
levels: [{cost: 10}, {cost: 20}]
---
name: Potion
class: HeroUpgradeDefinition
upgradeType: ConsumableType
levels: [{cost: 75}]
---
name: Horn
class: CornucopiaUpgradeDefinition
upgradeType: ConsumableType
levels: [{cost: 4}]
---
name: Bell
class: HeroUpgradeDefinition
upgradeType: ItemType
uiPurchaseAudioId: UI/Upgrade/Item
)");
  }

  static Ref<HeroUpgradeDefinition> Upgrade(std::string_view name) {
    return ResourceList<HeroUpgradeDefinition>::Get(name);
  }
};

TEST_F(HeroDefinitionTest, ANewlyEquippedUpgradeFindsItselfAmongTheHerosUpgrades) {
  HeroDefinition hero(0);
  hero.SetupHeroState(true, {}, {Upgrade("Spear"), 0}, {});
  const auto size = Upgrade("RankCounter").As<RankCountingUpgrade>();
  int coins = 100;
  ASSERT_TRUE(hero.TryPurchase(*size, 0, coins));
  // Two upgrades are held by now: the Spear from the setup and the counter just bought. Seeing 2
  // in both callbacks means the purchase fills its slot before either runs; filled afterwards,
  // they would count 1.
  EXPECT_EQ(size->onPurchase, 2u);
  EXPECT_EQ(size->onAttach, 2u);
  EXPECT_EQ(coins, 25);
  EXPECT_EQ(hero.GetUpgradeLevel(*size), 0);
}

TEST_F(HeroDefinitionTest, ADiscountTakesItsShareOffItsOwnKindAndRoundsUp) {
  HeroDefinition hero(0);
  hero.discount = 0.16f;
  EXPECT_TRUE(hero.IsDiscounted(*Upgrade("Potion")));
  // On paper 75 less 16 percent is 63, but the price is computed in floats and rounded up, and 64
  // is what is pinned here. Reordering the arithmetic or changing its precision can move a price
  // by a coin.
  EXPECT_EQ(hero.GetUpgradeCost(*Upgrade("Potion"), 0), 64);
  EXPECT_EQ(hero.GetUpgradeCost(*Upgrade("RankCounter"), 0), 75);
  hero.discount = 0;
  EXPECT_TRUE(hero.IsDiscounted(*Upgrade("Potion")));
  EXPECT_EQ(hero.GetUpgradeCost(*Upgrade("Potion"), 0), 75);
}

TEST_F(HeroDefinitionTest, LevelsAreTakenOneAtATimeAndOneUpgradeOfEachKind) {
  HeroDefinition hero(0);
  hero.SetAlive(true);
  hero.SetupHeroState(true, {}, {Upgrade("Spear"), 0}, {});
  const HeroUpgradeDefinition& spear = *Upgrade("Spear");
  // The hero holds level 0, so level 1 is the one on offer: 0 is already owned, 2 would skip a
  // step, and 3 lies past the three levels listed.
  EXPECT_THAT((std::array{spear.AvailableFor(hero, 0), spear.AvailableFor(hero, 1),
                          spear.AvailableFor(hero, 2), spear.AvailableFor(hero, 3)}),
              testing::ElementsAre(false, true, false, false));
  EXPECT_FALSE(Upgrade("Pike")->AvailableFor(hero, 0));
  EXPECT_TRUE(Upgrade("Rings")->AvailableFor(hero, 0));
  EXPECT_EQ(HeroDefinitionExtensions::GetClassDisplayTerm(hero), "RANK/1");
  EXPECT_EQ(HeroDefinitionExtensions::GetClassDisplayTerm(HeroDefinition(1)),
            "UPGRADES/GENERIC/LEVEL_CLASS/MILITIA");
  const auto& classes = *Upgrade("Spear").As<HeroClassUpgradeDefinition>();
  // Terms are indexed by level plus one, which is why level 0 shows RANK/1 above and -1 gives
  // RANK/0. The index is held within the list, so 7 gives the last term.
  EXPECT_EQ(classes.GetSquadLevelTerm(7), "RANK/3");
  EXPECT_EQ(classes.GetSquadLevelTerm(-1), "RANK/0");

  const auto& rings = *Upgrade("Rings").As<SquadSizeUpgrade>();
  EXPECT_EQ(rings.ExtraSoldiers(0), 3);
  EXPECT_EQ(rings.ExtraSoldiers(1), 7);
  EXPECT_EQ(SquadSizeUpgrade::ExtraRanks(1), 4);
}

TEST_F(HeroDefinitionTest, TheGrailServesOnlyARecruitedHeroWhoHasDied) {
  const HeroUpgradeDefinition& grail = *Upgrade("Grail");
  HeroDefinition hero(0);
  hero.SetAlive(true);
  EXPECT_FALSE(grail.AvailableFor(hero, 0));
  hero.SetAlive(false);
  EXPECT_FALSE(grail.AvailableFor(hero, 0));
  hero.recruited = true;
  hero.deathLevelId = 4;
  // Level 5 is asked of an upgrade that lists no levels: the Grail goes by the hero's state and
  // leaves the level out of it.
  EXPECT_TRUE(grail.AvailableFor(hero, 5));
  EXPECT_FALSE(Upgrade("Spear")->AvailableFor(hero, 0));

  int coins = 10;
  ASSERT_TRUE(hero.TryPurchase(*Upgrade("Grail"), 0, coins));
  EXPECT_TRUE(hero.Alive());
  EXPECT_EQ(hero.deathLevelId, -1);
}

TEST_F(HeroDefinitionTest, WithoutASoundOfItsOwnAPurchaseSoundsAsAnyAbility) {
  EXPECT_EQ(Upgrade("Potion")->UiPurchaseAudioId().Name(), "UI/Upgrade/Ability");
  EXPECT_EQ(Upgrade("Bell")->UiPurchaseAudioId().Name(), "UI/Upgrade/Item");
}

TEST_F(HeroDefinitionTest, EachCornucopiaIsAnotherDeploymentEveryTurnForGood) {
  HeroDefinition hero(0);
  hero.SetupHeroState(true, {}, {Upgrade("Spear"), 0}, {});
  int coins = 8;
  // Unlike the Spear's level, the Horn's level 0 can be bought again. Two at 4 coins use up the 8,
  // and the 3 uses expected below are the hero's first one plus one for each Horn.
  ASSERT_TRUE(hero.TryPurchase(*Upgrade("Horn"), 0, coins));
  ASSERT_TRUE(hero.TryPurchase(*Upgrade("Horn"), 0, coins));
  EXPECT_EQ(hero.maxUsesPerTurn, 3);
  EXPECT_EQ(Deserialize<HeroDefinition>(Serialize(hero))->maxUsesPerTurn, 3);
}

// Older saves count fewer kinds of raider; a list from a later game keeps what it has.
TEST_F(HeroDefinitionTest, KillsByKindAreReadToTheGamesKindsAndAMissingListStaysMissing) {
  // Sends a kill list through a save and a load. A list of six comes back filled with zeros to
  // eight, and one of ten is not cut. A missing list reads as -1, whereas an empty one is filled
  // and reads as 0.
  const auto reread = [](std::optional<std::vector<int>> kills) {
    HeroStats stats;
    stats.vikingTypesKilled = std::move(kills);
    return Deserialize<HeroStats>(Serialize(stats));
  };
  const auto older = reread(std::vector<int>{1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(older->vikingTypesKilled);
  EXPECT_EQ(*older->vikingTypesKilled, (std::vector<int>{1, 2, 3, 4, 5, 6, 0, 0}));
  EXPECT_EQ(reread(std::vector<int>(10, 1))->vikingTypesKilled->size(), 10u);
  const auto none = reread(std::nullopt);
  EXPECT_FALSE(none->vikingTypesKilled);
  EXPECT_EQ(none->GetVikingsKilled(VikingType::Archer), -1);
  EXPECT_EQ(reread(std::vector<int>{})->GetVikingsKilled(VikingType::Archer), 0);

  IHeroStats& blank = HeroStatsBlank::inst;
  // The blank stats are one shared instance, so writes to them must leave no trace for the next
  // user.
  blank.Set(IHeroStats::Counter::VikingsKilled, 4);
  blank.KilledViking(VikingType::Archer, 2);
  EXPECT_EQ(blank.Get(IHeroStats::Counter::VikingsKilled), -1);
  EXPECT_EQ(blank.GetVikingsKilled(), 0);
}

}  // namespace
}  // namespace skerwind
