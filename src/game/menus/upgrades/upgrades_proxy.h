#pragma once

#include <memory>
#include <vector>

#include "game/campaign/campaign_prefs.h"
#include "game/foundation/records/shared.h"
#include "game/prelude.h"

namespace engine {
class Transform;
}

namespace skerwind {

class HeroDefinition;
class HeroUpgradeDefinition;
class SerializableHeroUpgrade;

/// Whoever owns the coins and heroes that the upgrade screen sells to: the campaign in the game, an
/// invented one on the developers' test bed. The screen changes the two lists in place.
class IUpgradesProxy {
 public:
  virtual ~IUpgradesProxy() = default;

  /// Recruited or not, alive or dead, in roster order.
  virtual std::vector<Shared<HeroDefinition>>& heroes() = 0;
  virtual int coinBank() const = 0;
  virtual void coinBank(int value) = 0;
  /// Upgrades owned but not yet given to a hero.
  virtual std::vector<Shared<SerializableHeroUpgrade>>& inventory() = 0;
  /// None while the campaign runs.
  virtual GameOverReason gameOverReason() const = 0;
  /// Takes the first entry of that definition out of the inventory, if there is one.
  virtual void RemoveFromInventory(const HeroUpgradeDefinition& definition) = 0;
  virtual void OnMenuOpened() = 0;
  virtual void OnMenuClosed() = 0;
  /// A purchase or an equip changed what the owner holds.
  virtual void OnUpgradePurchased() = 0;
  /// Where the coin bank sits on the calling screen.
  virtual Ref<Transform> campaignCoinTransform() const = 0;
};

namespace UpgradesProxyExtensions {

/// Nothing can be bought once the campaign is over.
inline bool IsUpgradingAllowed(const IUpgradesProxy& proxy) {
  return proxy.gameOverReason() == GameOverReason::None;
}

}  // namespace UpgradesProxyExtensions

}  // namespace skerwind
