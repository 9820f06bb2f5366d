#pragma once

#include <string>

#include "game/foundation/pools/local_pool.h"
#include "game/menus/newgame/upgrade_carousel.h"
#include "game/render/canvas/masked_sprite.h"

namespace engine {
class Canvas;
class CanvasGroup;
class CanvasImage;
class Text;
}  // namespace engine

namespace skerwind {

class HeroDefinition;

/// A carousel entry drawn as the upgrade's icon. It slides 0.6 of its width per position, fades
/// as it leaves the centre, rises above its neighbour while it is on its way in, and grows its
/// focus ring, a glow and a little swell when the carousel is focused, hovered, pressed or
/// flashes.
class UpgradeCarouselItemIcon : public UpgradeCarouselItem {
 public:
  REFLECT(UpgradeCarouselItemIcon, UpgradeCarouselItem);

  static constexpr float kSpacing = 0.6f;  ///< Item widths between two positions.

  void Init() override;
  void Animate(float currentPos, float targetPos, bool snap) override;
  void SetUpgrade(const Upgrade& upgrade, bool available) override;

  void BorderFunc();
  void BrightnessFunc();
  void ScaleFunc();

  Ref<MaskedSprite> maskedSprite;
  Ref<RectTransform> iconRect;
  Ref<Canvas> canvas;
  Ref<CanvasGroup> fadeGroup;
  int defaultSortOrder = 0;
  MaskedSprite::BorderSettings focusBorderSettings;
  MaskedSprite::BorderSettings unfocusBorderSettings;

 private:
  /// 1 at the centre, 0 from half a position away.
  float Near() const;
};

/// A carousel entry drawn as the upgrade's name, sliding half its width per position and taking
/// the focus colour as the carousel is focused or hovered.
class UpgradeCarouselItemName : public UpgradeCarouselItem {
 public:
  REFLECT(UpgradeCarouselItemName, UpgradeCarouselItem);

  static inline const std::string emptyString;
  static constexpr float travelDist = 0.5f;

  void Init() override;
  void Animate(float currentPos, float targetPos, bool snap) override;
  void SetUpgrade(const Upgrade& upgrade, bool available) override;

  void ColorFunc();

  Ref<Localize> label;
  Ref<Text> text;
  Color textColor = kWhite;
  Color focusColor = kWhite;
};

/// A second row of entries that mirrors a carousel it does not own, such as the names under a row
/// of icons. Its items are matched by upgrade, so two neighbouring positions that hold the same
/// upgrade share one item.
class UpgradeCarouselSlave : public Component {
 public:
  REFLECT(UpgradeCarouselSlave, Component);

  void Init();
  void OnSnapToPosition(int rawIdx, UpgradeCarousel::Upgrade upgradeDef);
  void OnInteractibleStateChanged(UIInteractable::State state);
  void OnDisplayUpdated(float currentPos, float targetPos, UpgradeCarousel::Upgrade upgradeBelow,
                        UpgradeCarousel::Upgrade upgradeAbove);
  void UpdatePosition(int itemPos, float currentPos, float targetPos,
                      const UpgradeCarousel::Upgrade& upgradeDef);
  void Flash(float holdTime);

  void OnCreate() override { Init(); }

  Ref<UpgradeCarousel> driver;
  LocalPool<UpgradeCarouselItem> items;

 private:
  bool initialized = false;
};

/// A small panel of one hero: portrait, name, and class with its level.
class UpgradePanelHeroSummary : public Component {
 public:
  REFLECT(UpgradePanelHeroSummary, Component);

  void SetHero(const HeroDefinition& heroDef);

  Ref<CanvasImage> portraitImage;
  Ref<Text> nameText;
  Ref<Text> classLevelText;
};

}  // namespace skerwind
