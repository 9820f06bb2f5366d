#pragma once

#include <vector>

#include "engine/input/controller.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/input/menus/ui_menu.h"
#include "game/menus/newgame/upgrade_carousel.h"
#include "game/prelude.h"

namespace skerwind {

class HeroCustomizer;
class HeroDefinition;
class MonoHero;
class NewGameOptionsPopup;

/// One of the two hero cards of a new game: a starting hero to re-roll, with a carousel of the
/// player's starting traits and one of starting items. The two cards never hold the same trait or
/// the same item; choosing the other card's pick swaps the two. On a pad each card is a menu of
/// its own, which the tab buttons move into and out of.
class NewGameHeroSelector : public UIMenu {
 public:
  REFLECT(NewGameHeroSelector, UIMenu);

  using Upgrades = std::vector<Ref<HeroUpgradeDefinition>>;

  static inline const SoundEventReference focusCardAudio{"UI/Menu/UpgradeSwitchCharacter"};
  static constexpr float kSwapFlash = 0.15f;  ///< Seconds that the other card's pick glows.

  /// Once, by the popup.
  void Init(Ref<NewGameOptionsPopup> root, Ref<NewGameHeroSelector> otherCard, int index);
  /// Builds a hero only when the card needs one.
  void MaybeSetupHeroes(int seed, const Upgrades& startingTraits, const Upgrades& startingItems);
  void OnParentMenuOpened(const Upgrades& startingTraits, const Upgrades& startingItems);
  void OnParentMenuClosed();
  /// The card's hero with its trait and item; the card builds a fresh hero next time.
  Shared<HeroDefinition> ExtractHero(Ref<HeroUpgradeDefinition>& trait,
                                     Ref<HeroUpgradeDefinition>& item);

  void OpenMenu() override;
  bool HandleBackButton() override;
  Ref<IUINavigable> GetDefaultNavigable() override;
  void HandleTab(bool isRightTab);
  void HandleTabLeft() { HandleTab(false); }
  void HandleTabRight() { HandleTab(true); }
  void UpdateItem(Ref<HeroUpgradeDefinition> item);
  void UpdateTrait(Ref<HeroUpgradeDefinition> trait);

  bool pointerHover() const { return _pointerHover; }
  bool NeedsReset() const { return needsReset; }
  int Index() const { return idx; }
  Ref<NewGameOptionsPopup> RootMenu() const { return rootMenu; }

  Ref<HeroCustomizer> heroCustomizer;
  Ref<UpgradeCarousel> traitCarousel;
  Ref<UpgradeCarousel> itemCarousel;

  Event<bool> onHoverChanged;
  Event<> onParentOpened;
  Event<> onParentClosed;

 private:
  void OnControllerTypeChanged(ControllerType type);
  /// Gives the other card's carousel of the same kind `upgrade`, and says whether it took it.
  bool ForceOther(bool item, UpgradeCarousel::Upgrade upgrade, bool snap);
  static void SetUp(UpgradeCarousel& carousel, const Upgrades& list, bool reset,
                    const Ref<UpgradeCarousel>& othersCarousel);

  Ref<NewGameOptionsPopup> rootMenu;
  Ref<NewGameHeroSelector> other;
  int idx = 0;
  bool needsReset = true;
  Ref<MonoHero> monoHero;
  bool _pointerHover = false;
  Action<UpgradeCarousel::Upgrade> followOtherItem;
  Action<UpgradeCarousel::Upgrade> followOtherTrait;
};

}  // namespace skerwind
