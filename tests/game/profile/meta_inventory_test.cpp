/*
 * Follows one MetaInventory through a series of additions and checks levels, new marks and
 * starting items. Each step builds on the inventory left by the one before, so their order
 * matters.
 */
#include "game/profile/records/meta_inventory.h"
#include "game/foundation/access/resource_list.h"
#include "profile_test.h"

namespace skerwind {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class MetaInventoryTest : public ProfileTest {
 protected:
  static Ref<HeroUpgradeDefinition> Upgrade(std::string_view name) {
    return ResourceList<HeroUpgradeDefinition>::Get(name);
  }
};

TEST_F(MetaInventoryTest, LevelsOnlyRiseAndEitherChangeMarksTheEntryNew) {
  MetaInventory inventory;
  const auto rings = Upgrade("Hero_Upgrade_Size");
  inventory.Add(rings, 1, false);
  // Clears the mark from the first Add, so a mark seen later comes from a later call.
  inventory.UnmarkAllAsNew();

  // Level 0 is below the level 1 already held and no starting flag is given, so nothing changes
  // and the entry stays unmarked.
  inventory.Add(rings, 0, false);
  EXPECT_EQ(inventory.Get(rings)->Level(), 1);
  EXPECT_FALSE(inventory.Get(rings)->isNew);
  inventory.Add(rings, 0, true);
  EXPECT_TRUE(inventory.Get(rings)->isNew);
  EXPECT_TRUE(inventory.IsStartingItem(rings));
  EXPECT_THAT(inventory.startingItems, ElementsAre(rings));
  EXPECT_EQ(inventory.Get(rings)->ToString(),
            "Hero_Upgrade_Size [level 1], isStarting = True, isNew = True");

  // A class cannot be one of a new campaign's starting upgrades.
  inventory.Add(Upgrade("Spear"), 0, true);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("cannot be a starting item")));
  EXPECT_THAT(inventory.startingItems, ElementsAre(rings));
  // The refusal concerns the startingItems list alone: the entry is still made, at level 0 and
  // with its own flag set.
  EXPECT_TRUE(inventory.Get(Upgrade("Spear"))->isStarting);
  EXPECT_EQ(inventory.Get(Upgrade("Spear"))->Level(), 0);
}

}  // namespace
}  // namespace skerwind
