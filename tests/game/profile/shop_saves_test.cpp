/*
 * Checks when the upgrade shop writes a campaign to disk: once on closing after purchases, and not
 * at all when nothing was bought. The fixture stores a fresh campaign, loads the shop's scene and
 * counts the save updates reported from then on. Each test drives whole visits, from opening
 * through purchases to the back button, then compares the count, the campaign in memory and the
 * copy read back from disk.
 */
#include <atomic>

#include "profile_test.h"

#include "engine/content/scenes.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/host/file_system.h"
#include "engine/serial/serializer.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/menus/upgrades/super_upgrade_menu.h"
#include "game/menus/upgrades/super_upgrades_campaign_proxy.h"
#include "game/menus/upgrades/upgrade_token.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"

namespace skerwind {
namespace {

using testing::IsEmpty;
using testing::Not;

/// The shop of the scene "Upgrades" on a campaign that has been saved once, as it is on the map,
/// bound by the map's proxy.
class ShopSaves : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    Reload();
    save = Profile::CreateNewCampaign(5);
    auto hero = std::make_shared<HeroDefinition>(0);
    hero->recruited = true;
    hero->nameTerm = "HERO_NAMES/MALE/ALDRIC";
    save->heroes.push_back(hero);
    save->coinBank = 100;
    Profile::SaveCampaign(false);
    Settle();
    Scenes::Load("Upgrades");
    RunFrames();
    // The map's proxy, without the map.
    proxy = Make<SuperUpgradesCampaignProxy>();
    proxy->Follow(save);
    menu = proxy->menu();
    // Added after the first save has settled, so that the count covers the visits alone.
    Profile::OnProfileUpdated.Add(menu, [this](Profile::UpdateType type) {
      if (type == Profile::UpdateType::Save) ++saves;
    });
  }

  // The listener captures the fixture, so it has to go before the fixture does.
  void TearDown() override { Profile::OnProfileUpdated.RemoveAllOf(menu); }

  /// Selects the next level of the swordsmen, then buys it with a second tap.
  void BuySwordsmen() {
    // Levels count from 0: a hero without a class upgrade looks for level 0, one at level 1 for
    // level 2.
    const int level = save->heroes[0]->classUpgrade ? save->heroes[0]->classUpgrade->level + 1 : 0;
    for (const Ref<upgrades::UpgradeToken>& token : menu->UpgradeTokens()) {
      if (token->upgradeDef->Name() != "Hero_Class_Swordsmen" || token->level() != level) continue;
      menu->OnClicked(token);
      menu->OnClicked(token);
      return;
    }
    ADD_FAILURE() << "no swordsmen of level " << level << " for sale";
  }

  void Visit(int purchases) {
    proxy->OpenMenu();
    RunFor(1);
    for (int i = 0; i < purchases; ++i) BuySwordsmen();
    menu->HandleBackButton();
    RunFor(1);
    Settle();
  }

  Shared<CampaignSave> save;
  Ref<SuperUpgradesCampaignProxy> proxy;
  Ref<SuperUpgradeMenu> menu;
  int saves = 0;
};

TEST_F(ShopSaves, ThreePurchasesAndACloseWriteTheCampaignOnceAndAVisitAloneWritesNothing) {
  Visit(0);
  EXPECT_EQ(saves, 0);
  EXPECT_FALSE(menu->IsOpen());

  Visit(3);
  EXPECT_EQ(save->heroes[0]->classUpgrade->level, 2);
  // The three levels cost 6, 10 and 16, which leaves 68 coins.
  EXPECT_EQ(save->coinBank, 100 - 6 - 10 - 16);
  EXPECT_EQ(saves, 1);
  const auto stored = Deserialize<CampaignSave>(*OnDisk("campaign-0"));
  EXPECT_EQ(stored->coinBank, save->coinBank);

  Visit(0);
  EXPECT_EQ(saves, 1) << "the purchases were saved already";
}

TEST_F(ShopSaves, AFailedCloseSaveAsksAndTheAnswerWritesIt) {
  // Only the write step fails, as on a full disk; the other steps return 0 and go on.
  FileSystem::SetFaultInjector(
      [](FileSystem::Step step, auto&) { return step == FileSystem::Step::Write ? ENOSPC : 0; });
  Visit(1);
  ASSERT_THAT(Question(), Not(IsEmpty()));
  // Lifted before the answer, or the second attempt would fail like the first.
  FileSystem::SetFaultInjector({});
  Answer(true);
  TakeErrors();
  EXPECT_THAT(Question(), IsEmpty());
  const auto stored = Deserialize<CampaignSave>(*OnDisk("campaign-0"));
  EXPECT_EQ(stored->coinBank, 100 - 6);
  // The failed attempt is not counted as a save.
  EXPECT_EQ(saves, 1);
}

}  // namespace
}  // namespace skerwind
