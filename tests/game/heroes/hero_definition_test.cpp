#include "game/heroes/hero_definition.h"
#include "game/foundation/access/resource_list.h"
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
name: Hero_Upgrade_Size
class: RankCountingUpgrade
upgradeType: ItemType
levels: [{cost: 75}]
---
name: Spear
class: HeroUpgradeDefinition
upgradeType: ClassType
levels: [{cost: 5}, {cost: 15}]
---
name: Potion
class: HeroUpgradeDefinition
upgradeType: ConsumableType
levels: [{cost: 75}]
)");
  }

  static Ref<HeroUpgradeDefinition> Upgrade(std::string_view name) {
    return ResourceList<HeroUpgradeDefinition>::Get(name);
  }
};

TEST_F(HeroDefinitionTest, ANewlyEquippedUpgradeFindsItselfAmongTheHerosUpgrades) {
  HeroDefinition hero(0);
  hero.SetupHeroState(true, {}, {Upgrade("Spear"), 0}, {});
  const auto size = Upgrade("Hero_Upgrade_Size").As<RankCountingUpgrade>();
  int coins = 100;
  ASSERT_TRUE(hero.TryPurchase(*size, 0, coins));
  EXPECT_EQ(size->onPurchase, 2u);
  EXPECT_EQ(size->onAttach, 2u);
  EXPECT_EQ(coins, 25);
  EXPECT_EQ(hero.GetUpgradeLevel(*size), 0);
}

TEST_F(HeroDefinitionTest, ADiscountTakesItsShareOffItsOwnKindAndRoundsUp) {
  HeroDefinition hero(0);
  hero.discount = 0.16f;
  EXPECT_TRUE(hero.IsDiscounted(*Upgrade("Potion")));
  EXPECT_EQ(hero.GetUpgradeCost(*Upgrade("Potion"), 0), 64);
  EXPECT_EQ(hero.GetUpgradeCost(*Upgrade("Hero_Upgrade_Size"), 0), 75);
  hero.discount = 0;
  EXPECT_TRUE(hero.IsDiscounted(*Upgrade("Potion")));
  EXPECT_EQ(hero.GetUpgradeCost(*Upgrade("Potion"), 0), 75);
}

}  // namespace
}  // namespace skerwind
