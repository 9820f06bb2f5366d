#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/input/controller.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/pools/local_pool.h"
#include "game/prelude.h"

namespace engine {
class CanvasImage;
class Graphic;
class Localize;
class RectTransform;
}  // namespace engine

namespace skerwind {

class BannerPolygon;
class HeroDefinition;
class HeroUpgradeDefinition;
class IUIVisibility;
class MaskedSprite;
class UIClickable;

/// One upgrade of a hero on a loadout banner, drawn small.
class LoadoutUIUpgradeIcon : public Component, public IPoolable {
 public:
  REFLECT(LoadoutUIUpgradeIcon, Component);

  void Setup(const HeroUpgradeDefinition& upgrade, int level);

  void OnRemoved() override;
  void OnReturned() override;

  Ref<MaskedSprite> maskedSprite;  ///< Taken from its own object on first use.
};

/// A hero, or an empty place, on the loadout screen: a slot of the screen or an entry of its
/// replace popup. It shows the hero's portrait, name, pennant and upgrades, whether the hero is
/// fatigued and how many deployments it has left this turn. What a click, a close click or a
/// left or right press does is up to whoever set it up; each may be missing, and then it is
/// refused with the error sound.
class LoadoutUIListBanner : public Component, public IPoolable {
 public:
  REFLECT(LoadoutUIListBanner, Component);

  using Hero = std::shared_ptr<HeroDefinition>;
  /// The hero that follows `hero` (none for an empty place) in `direction`, +1 or -1.
  using CycleAction = Delegate<Hero(Hero hero, int direction)>;
  using BannerAction = Action<Ref<LoadoutUIListBanner>>;

  void Setup(Hero hero, BannerAction onClick, CycleAction cycle, BannerAction close);
  void UpdateHero(Hero hero);

  /// Bound to the banner's and its close icon's clicks.
  void HandleClick();
  void HandleCloseClick();
  void OnConsumedNavigation(Vec2 direction);

  /// The hero shown; none while empty or once the record is gone.
  Hero heroDef() const { return shownHero.lock(); }
  bool IsEmpty() const { return !heroDef(); }
  /// Where the popup's ribbons start: the right connector while a hero is shown, else the left.
  Ref<RectTransform> CurveConnectorRight() const;
  Ref<RectTransform> CurveConnectorLeft() const { return leftConnector; }
  Ref<UIClickable> clickable();
  bool selected();
  void selected(bool value);
  bool HasCycleAction() const { return static_cast<bool>(cycleAction); }
  bool HasCloseAction() const { return static_cast<bool>(closeAction); }
  bool HasClickAction() const { return static_cast<bool>(onClick); }
  /// The hero's pick-up sound; none while empty.
  SoundEventReference SelectAudio() const;
  /// The hero's own voice line, or the common focus sound while empty.
  SoundEventReference VoiceAudio() const;

  void OnRemoved() override;
  void OnReturned() override;

  std::string emptySlotTerm = "LOADOUT/AVAILABLE";
  Ref<MaskedSprite> icon;
  Ref<Localize> nameText;
  Ref<Localize> emptySlotText;
  Ref<Localize> fatiguedText;
  Ref<CanvasImage> fatiguedIcon;
  Ref<Transform> traitSpacer;
  std::vector<Ref<CanvasImage>> cornucopiaIcons;
  Ref<BannerPolygon> bannerPolygon;
  Ref<Graphic> hitboxGraphic;
  Ref<RectTransform> rightConnector;
  Ref<RectTransform> leftConnector;
  Ref<Transform> closeIcon;
  SoundEventReference selectAudio{"UI/InGame/UnitSelect"};

  /// After every change of the hero shown.
  Event<> onHeroChanged;

 private:
  void FirstSetup();
  void UpdateCloseIcon();
  void ShowHero(const HeroDefinition& hero);
  void ShowEmpty();
  static void Show(const Ref<Transform>& part, bool shown);

  std::weak_ptr<HeroDefinition> shownHero;
  BannerAction onClick;
  CycleAction cycleAction;
  BannerAction closeAction;
  Ref<UIClickable> foundClickable;
  Ref<IUIVisibility> closeVis;
  LocalPool<LoadoutUIUpgradeIcon> upgradeIcons;
  bool setUp = false;
};

/// The pad's submit button beside what it would do to the focused slot.
class LoadoutListPrompt : public Component {
 public:
  REFLECT(LoadoutListPrompt, Component);

  void OnCreate() override;
  void OnDestroy() override;
  /// "Replace" over a hero, "assign" over an empty slot.
  void Setup(const LoadoutUIListBanner::Hero& hero);
  /// Shown only while the pad is in hand.
  void ShowFor(ControllerType type);

  Ref<CanvasImage> buttonImage;
  Ref<Localize> actionText;
};

}  // namespace skerwind
