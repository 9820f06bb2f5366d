#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/menus/upgrades/upgrades_proxy.h"

namespace skerwind {

class SuperUpgradeMenu;

/// The upgrade shop without a campaign, for a developer's look: ten invented heroes, five items
/// drawn from the game's, and an empty purse. The scene's buttons open the shop on the first hero
/// when navigated left, right or down, and close it when clicked.
class SuperUpgradesTestbed : public Component, public IUpgradesProxy {
 public:
  REFLECT(SuperUpgradesTestbed, Component);

  static constexpr int kHeroCount = 10;
  static constexpr int kItemCount = 5;

  void OnStart() override;

  /// A recruited hero of a random colour and name; about one in ten is dead.
  Shared<HeroDefinition> MakeFakeHero(int id) const;
  Ref<SuperUpgradeMenu> upgradeScreen() const { return _upgradeScreen; }

  std::vector<Shared<HeroDefinition>>& heroes() override { return heroList; }
  int coinBank() const override { return bank; }
  void coinBank(int value) override { bank = value; }
  std::vector<Shared<SerializableHeroUpgrade>>& inventory() override { return items; }
  GameOverReason gameOverReason() const override { return GameOverReason::None; }
  void RemoveFromInventory(const HeroUpgradeDefinition& definition) override;
  void OnMenuOpened() override {}
  void OnMenuClosed() override {}
  void OnUpgradePurchased() override {}
  Ref<Transform> campaignCoinTransform() const override { return transform; }

  int bank = 0;  ///< Nothing here adds coins; a developer sets them.

 private:
  void OnNavigated(Vec2 direction);
  void OnClicked();

  Ref<SuperUpgradeMenu> _upgradeScreen;
  std::vector<std::string> nameTerms;
  std::vector<Shared<HeroDefinition>> heroList;
  std::vector<Shared<SerializableHeroUpgrade>> items;
};

}  // namespace skerwind
