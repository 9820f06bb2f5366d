#pragma once

#include <vector>

#include "game/menus/upgrades/selectable_token.h"

namespace skerwind {

class HeroUpgradeDefinition;
class SlotToken;
class UpgradeCurve;

// The meta inventory has a token of the same name.
namespace upgrades {

/// One level of one upgrade for sale on the upgrade screen, or one item of the campaign's
/// inventory: its picture and its price, bouncing while the bank covers it.
class UpgradeToken : public SelectableToken {
 public:
  REFLECT(UpgradeToken, SelectableToken);

  static const SoundEventReference focusAudio;
  /// The saturation of a token that the bank does not cover.
  static constexpr float kUnavailableSaturation = 0.33f;

  Ref<UpgradeToken> Setup(Ref<SuperUpgradeMenu> owner, Ref<HeroUpgradeDefinition> definition,
                          int level);
  void SetAvailable(bool available);

  int level() const { return _level; }
  /// An inventory item or a consumable: never placed on the upgrade grid.
  bool isItem = false;
  bool isConsumable = false;

  Ref<SlotToken> slot;
  Ref<HeroUpgradeDefinition> upgradeDef;
  std::vector<Ref<UpgradeCurve>> curves;
  Shared<TargetAnimator<float>> saturationAnim, yAnim;
  Shared<AgentState> bouncy;

 protected:
  void OnInitialize() override;
  void OnClicked() override;
  void OnConsumedNavigation(Vec2 direction) override;

 private:
  void Bounce();

  int _level = 0;
};

}  // namespace upgrades
}  // namespace skerwind
