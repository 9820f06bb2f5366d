#pragma once

#include <vector>

#include "game/heroes/upgrades/hero_upgrade_type.h"
#include "game/menus/upgrades/selectable_token.h"

namespace engine {
class Animator;
}

namespace skerwind {

class HeroUpgradeType;
class SerializableHeroUpgrade;
class UpgradeCurve;
namespace upgrades {
class UpgradeToken;
}

/// One of the focused hero's slots on the upgrade screen: it shows what the hero holds there, wears
/// the hero's colour and drifts sideways with the hero's portrait, a fifth as far.
class SlotToken : public SelectableToken {
 public:
  REFLECT(SlotToken, SelectableToken);

  static const SoundEventReference focusAudio;
  /// How far the slot moves for each unit that its portrait moves.
  static constexpr float kFollowShare = 0.2f;

  Ref<SlotToken> Setup(Ref<SuperUpgradeMenu> owner, Ref<PortraitToken> hero);
  void UpdateUpgrade();
  /// `pos` is the portrait's local position.
  void FollowPortrait(Vec2 pos);
  void PlayFlair();

  Ref<HeroUpgradeType> upgradeType() const {
    return upgradeTypes.empty() ? nullptr : upgradeTypes[0];
  }
  HeroUpgradeTypeEnum typeEnum() const;
  /// What the hero holds in this slot, if anything.
  std::shared_ptr<SerializableHeroUpgrade> heroUpgrade() const;
  bool Accepts(const HeroUpgradeType& type) const;

  Ref<MaskedSprite> contentSprite;
  /// The first is the slot's own kind.
  std::vector<Ref<HeroUpgradeType>> upgradeTypes;

  Ref<PortraitToken> portrait;
  Ref<Animator> flairAnimator;
  std::vector<Ref<upgrades::UpgradeToken>> avaliableUpgradeTokens;
  std::vector<Ref<UpgradeCurve>> curves;
  float startX = 0;

 protected:
  void OnInitialize() override;
  void OnClicked() override;
  void OnConsumedNavigation(Vec2 direction) override;

 private:
  void StopFollowing();

  Ref<PortraitToken> followed;
};

}  // namespace skerwind
