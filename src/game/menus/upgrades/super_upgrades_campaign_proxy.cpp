/*
 * Stands between the upgrade screen and the campaign save, which it holds only weakly. Follow
 * takes up a save and announces it to the screen; from then on the screen reads and writes heroes,
 * coins and inventory through this object, straight into the save. Purchases merely raise a flag,
 * and OnMenuClosed turns that flag into one save. Most accessors throw when no campaign is
 * followed, so the screen may use them only between Follow and OnCampaignExit.
 */
#include "game/menus/upgrades/super_upgrades_campaign_proxy.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/campaign/screen/campaign_map_upgrades_display.h"
#include "game/foundation/scene/extra_scene_manager.h"
#include "game/heroes/upgrades/serializable_hero_upgrade.h"
#include "game/menus/upgrades/super_upgrade_menu.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"

namespace skerwind {

DECLARE(SuperUpgradesCampaignProxy) {
  FIELDS(campaignMap, upgradesDisplay, coinTransform);
  OPERATIONS(OpenMenu, CloseMenu);
}

Ref<ICampaignShop> SuperUpgradesCampaignProxy::Shop() const { return _menu; }

Ref<SuperUpgradeMenu> SuperUpgradesCampaignProxy::FindMenu() {
  const Ref<Scene> scene = ExtraSceneManager::GetSceneByName("Upgrades");
  if (!scene) return nullptr;
  for (const Ref<SceneObject>& root : scene->Roots()) {
    if (const Ref<SuperUpgradeMenu> found =
            root->GetComponentInChildren<SuperUpgradeMenu>(Inactive::Include))
      return found;
  }
  return nullptr;
}

void SuperUpgradesCampaignProxy::OnGameAwake() {
  _menu = FindMenu();
  // Covers a save that was followed before this call; otherwise Follow makes the announcement
  // later.
  if (!campaignSave.expired() && _menu) _menu->OnNewCampaign(this);
}

void SuperUpgradesCampaignProxy::OnNewCampaign(CampaignManager&, Campaign& campaign) {
  Follow(campaign.CampaignSave());
}

void SuperUpgradesCampaignProxy::Follow(std::shared_ptr<CampaignSave> save) {
  // Stored before the screen is told, because the screen may at once ask this proxy for the heroes
  // or the coins.
  campaignSave = save;
  upgradesPurchased = false;
  // Looks again in case the scene was not yet loaded when OnGameAwake searched.
  if (!_menu) _menu = FindMenu();
  if (!_menu) return;
  _menu->OnNewCampaign(this);
  if (upgradesDisplay) upgradesDisplay->SetAvailable(_menu->upgradesAvailable(), true);
}

void SuperUpgradesCampaignProxy::OnCampaignExit(CampaignManager&, Campaign&) {
  // The save is let go before the screen hears of the exit, so the screen's handler must not ask
  // for heroes, coins or inventory.
  campaignSave.reset();
  upgradesPurchased = false;
  if (_menu) _menu->OnCampaignExit();
}

void SuperUpgradesCampaignProxy::OpenMenu() {
  if (_menu && !_menu->IsOpen()) _menu->OpenMenu();
}

void SuperUpgradesCampaignProxy::CloseMenu() {
  if (_menu && _menu->IsOpen()) _menu->CloseMenu();
}

void SuperUpgradesCampaignProxy::HandleMapTab(int direction) {
  if (_menu) _menu->HandleMapTab(direction);
}

// The lock ends on return, so the reference is good only while the campaign itself keeps the save
// alive.
CampaignSave& SuperUpgradesCampaignProxy::Save() const {
  const std::shared_ptr<CampaignSave> save = campaignSave.lock();
  if (!save) throw std::logic_error("The upgrade screen was used without a campaign");
  return *save;
}

std::vector<Shared<HeroDefinition>>& SuperUpgradesCampaignProxy::heroes() { return Save().heroes; }

int SuperUpgradesCampaignProxy::coinBank() const { return Save().coinBank; }

void SuperUpgradesCampaignProxy::coinBank(int value) { Save().coinBank = value; }

std::vector<Shared<SerializableHeroUpgrade>>& SuperUpgradesCampaignProxy::inventory() {
  return Save().inventory;
}

GameOverReason SuperUpgradesCampaignProxy::gameOverReason() const {
  const std::shared_ptr<CampaignSave> save = campaignSave.lock();
  // Unlike the accessors above, this one can be asked without a campaign.
  return save ? save->gameOverReason : GameOverReason::None;
}

void SuperUpgradesCampaignProxy::RemoveFromInventory(const HeroUpgradeDefinition& definition) {
  auto& entries = Save().inventory;
  // Matches by the definition's address and stops at the first hit: of two equal items, one
  // remains.
  const auto first = std::ranges::find_if(entries, [&](const auto& entry) {
    return entry && entry->definition && entry->definition.Get() == &definition;
  });
  if (first != entries.end()) entries.erase(first);
}

void SuperUpgradesCampaignProxy::OnMenuOpened() {
  if (campaignMap) campaignMap->SetNextTurnVisible(false);
}

void SuperUpgradesCampaignProxy::OnMenuClosed() {
  // Several purchases in one visit cost one save.
  if (upgradesPurchased && !campaignSave.expired()) Profile::SaveCampaign(false);
  // Cleared so that a later visit without a purchase does not save again.
  upgradesPurchased = false;
}

}  // namespace skerwind
