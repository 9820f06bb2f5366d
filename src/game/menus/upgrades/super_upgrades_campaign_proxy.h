#pragma once

#include <memory>

#include "engine/core/component.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/campaign_shop.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/menus/upgrades/upgrades_proxy.h"

namespace skerwind {

class CampaignMapUI;
class CampaignMapUpgradesDisplay;
class CampaignSave;
class SuperUpgradeMenu;

/// Binds the upgrade screen to the loaded campaign: it hands the screen the campaign's heroes,
/// inventory and coins, opens and closes it for the map, and saves the campaign once when the
/// screen closes after anything was bought.
class SuperUpgradesCampaignProxy : public Component,
                                   public IGameSetup,
                                   public CampaignManager::INewCampaign,
                                   public CampaignManager::IExitCampaign,
                                   public IUpgradesProxy,
                                   public ICampaignShopProxy {
 public:
  REFLECT(SuperUpgradesCampaignProxy, Component);

  /// The first upgrade screen in the loaded scene "Upgrades", inactive ones included.
  static Ref<SuperUpgradeMenu> FindMenu();

  void OnGameAwake() override;
  void OnNewCampaign(CampaignManager& manager, Campaign& campaign) override;
  void OnCampaignExit(CampaignManager& manager, Campaign& campaign) override;
  /// Follows a campaign save directly, as `OnNewCampaign` does for a built campaign.
  void Follow(std::shared_ptr<CampaignSave> save);

  void OpenMenu() override;
  void CloseMenu() override;
  void HandleMapTab(int direction) override;
  Ref<SuperUpgradeMenu> menu() const { return _menu; }
  Ref<ICampaignShop> Shop() const override;
  bool UpgradesPurchased() const { return upgradesPurchased; }

  std::vector<Shared<HeroDefinition>>& heroes() override;
  int coinBank() const override;
  void coinBank(int value) override;
  std::vector<Shared<SerializableHeroUpgrade>>& inventory() override;
  GameOverReason gameOverReason() const override;
  void RemoveFromInventory(const HeroUpgradeDefinition& definition) override;
  void OnMenuOpened() override;
  void OnMenuClosed() override;
  void OnUpgradePurchased() override { upgradesPurchased = true; }
  Ref<Transform> campaignCoinTransform() const override { return coinTransform; }

  Ref<CampaignMapUI> campaignMap;
  /// The map's mark that something can be bought.
  Ref<CampaignMapUpgradesDisplay> upgradesDisplay;
  /// Where the map shows the coin bank.
  Ref<Transform> coinTransform;

 private:
  CampaignSave& Save() const;

  Ref<SuperUpgradeMenu> _menu;
  std::weak_ptr<CampaignSave> campaignSave;
  bool upgradesPurchased = false;
};

}  // namespace skerwind
