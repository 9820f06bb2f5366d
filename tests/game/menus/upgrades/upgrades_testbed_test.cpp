/*
 * Opens the upgrades test bed scene and checks what it sets up and how its shop responds to menu
 * input. The shared fixture loads the scene and finds the bench before each test body, so those
 * tests start from a bench already populated. The last test uses a plain fixture instead, because
 * it must alter the loaded upgrade definitions before the scene reads them. Input is simulated by
 * calling the button's callbacks directly, then running frames so the menu can react.
 */
#include "game/menus/upgrades/upgrades_testbed.h"
#include "engine/content/scenes.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/devtools/developer_run.h"
#include "game/foundation/access/resource_list.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/heroes/upgrades/hero_upgrade_type.h"
#include "game/heroes/upgrades/serializable_hero_upgrade.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_manager.h"
#include "game/input/menus/ui_navigable.h"
#include "game/menus/title/profile_loading_screen.h"
#include "game/menus/upgrades/super_upgrade_menu.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

struct UpgradesTestbedTest : test::EngineTest {
  UpgradesTestbedTest() {
    DeveloperRun::OpenScene("UpgradesTestbed");
    RunFrames(2);
    bench = FindFirst<SuperUpgradesTestbed>();
  }

  Ref<SuperUpgradesTestbed> bench;
};

TEST_F(UpgradesTestbedTest, TenInventedHeroesFiveItemsAndAnEmptyPurse) {
  // Stops the test here if either is missing, since everything below dereferences both.
  ASSERT_TRUE(bench && bench->upgradeScreen());
  EXPECT_EQ(bench->heroes().size(), 10u);
  // Ids match list positions, 0 to 9, so an id can serve as an index.
  for (int id = 0; id < 10; ++id) EXPECT_EQ(bench->heroes()[id]->id, id);
  ASSERT_EQ(bench->inventory().size(), 5u);
  for (const Shared<SerializableHeroUpgrade>& item : bench->inventory()) {
    const HeroUpgradeTypeEnum type = item->definition->TypeEnum();
    EXPECT_TRUE(type == HeroUpgradeTypeEnum::Item || type == HeroUpgradeTypeEnum::Consumable);
    EXPECT_EQ(item->level, 0);
  }
  EXPECT_EQ(bench->coinBank(), 0);
  EXPECT_FALSE(bench->upgradeScreen()->AvailablePortraits().empty());
  // The bench's stand-in menu opened itself, so the scene has a menu before anything is pressed.
  const Ref<DummyMenu> standIn = FindFirst<DummyMenu>();
  ASSERT_TRUE(standIn);
  EXPECT_TRUE(UIManager::Instance()->StackContains(*standIn));
  EXPECT_TRUE(standIn->IsOpen());
}

TEST_F(UpgradesTestbedTest, SidewaysOrDownOpensTheShopUpDoesNotAndAClickClosesIt) {
  const Ref<UINavigable> button = bench->GetComponentInChildren<UINavigable>();
  const Ref<SuperUpgradeMenu> shop = bench->upgradeScreen();
  // The diagonal (0.5, 0.8) leans more upward than sideways and counts as up, so the shop stays
  // shut.
  const struct {
    Vec2 direction;
    bool opens;
  } cases[] = {
      {{0, 1}, false}, {{0.5f, 0.8f}, false}, {{-1, 0}, true}, {{1, 0}, true}, {{0, -1}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{}", c.direction));
    button->onConsumedNavigation(c.direction);
    RunFrames(2);
    EXPECT_EQ(shop->IsOpen(), c.opens);
    // Also clicked when the shop never opened, which must leave it closed; each case therefore
    // starts from a closed shop.
    button->GetComponent<UIClickable>()->onClick();
    RunFor(1);
    EXPECT_FALSE(shop->IsOpen());
  }
}

class BareUpgradesTestbed : public test::EngineTest {};

TEST_F(BareUpgradesTestbed, WithoutItemsItSaysSoAndOpensTheShopWithAnEmptyChest) {
  // Every item and consumable passes for a class upgrade, as if content had none.
  RemountAfterwards();
  for (const Ref<HeroUpgradeDefinition>& def : ResourceList<HeroUpgradeDefinition>::GetList()) {
    // A reference, so the write below changes the loaded type itself. Definitions sharing one type
    // are harmless: the second visit finds it already Class.
    HeroUpgradeType& kind = *def->upgradeType;
    if (kind.typeEnum == HeroUpgradeTypeEnum::Item ||
        kind.typeEnum == HeroUpgradeTypeEnum::Consumable)
      kind.typeEnum = HeroUpgradeTypeEnum::Class;
  }
  // Must follow the loop above, because the bench fills its chest as the scene starts.
  DeveloperRun::OpenScene("UpgradesTestbed");
  RunFrames(2);
  const Ref<SuperUpgradesTestbed> bench = FindFirst<SuperUpgradesTestbed>();
  ASSERT_TRUE(bench);
  EXPECT_TRUE(bench->inventory().empty());
  EXPECT_EQ(bench->heroes().size(), 10u);
  EXPECT_THAT(TakeWarnings(),
              testing::Contains("The upgrade test bed found no item to put in its chest"));
  bench->GetComponentInChildren<UINavigable>()->onConsumedNavigation(Vec2(1, 0));
  RunFrames(2);
  EXPECT_TRUE(bench->upgradeScreen()->IsOpen());
}

}  // namespace
}  // namespace skerwind
