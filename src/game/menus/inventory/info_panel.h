#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/pools/local_pool.h"
#include "game/prelude.h"

namespace engine {
class CanvasGroup;
class CanvasImage;
class Localize;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace skerwind {

class HeroUpgradeDefinition;
class MaskedSprite;

namespace inventory {
class UpgradeToken;
}

/// A line of an inventory panel that its pool hands out and takes back: on while it is out, off
/// while it waits.
class InfoPanelEntry : public Component, public IPoolable {
 public:
  REFLECT(InfoPanelEntry, Component);

  void OnRemoved() override { sceneObject->SetActive(true); }
  void OnReturned() override { sceneObject->SetActive(false); }
};

/// One level of an upgrade in the inventory's panel: its icon, or the coins it costs, beside what
/// it does. A level the player has not reached yet shows as a dimmed riddle.
class UpgradeLevelInfo : public InfoPanelEntry {
 public:
  REFLECT(UpgradeLevelInfo, InfoPanelEntry);

  /// Dimming of a level not yet found.
  static constexpr float kUnknownBrightness = 0.8f;
  static constexpr float kUnknownSaturation = 0.4f;
  static constexpr float kUnknownTextAlpha = 0.8f;
  static constexpr float kCoinOutline = 1;
  static constexpr float kIconOutline = 1.5f;
  static inline const std::string unknownLevelTerm = "META_INVENTORY/UNKNOWN/UPGRADE_TEXT";

  void Setup(const HeroUpgradeDefinition& upgradeDef, int level, bool isKnown);
  /// The icon becomes a coin, with the price, or "?" for a price not yet seen, beside it.
  void SetAsCoin(const std::string& text);

  Ref<MaskedSprite> icon;
  Ref<Text> goldText;
  Ref<Localize> desciptionLocalize;
  Ref<Text> descriptionText;
  Ref<Sprite> coinSprite;
  Ref<Sprite> coinMask;
};

/// Whether the upgrade may be given to a new campaign's heroes.
class StartingItemInfo : public InfoPanelEntry {
 public:
  REFLECT(StartingItemInfo, InfoPanelEntry);

  static constexpr float kLockedAlpha = 0.6f;

  void Setup(const HeroUpgradeDefinition& upgradeDef, bool isUnlocked);

  Ref<Localize> descriptionLocalize;
  Ref<Text> descriptionText;
};

/// The inventory's description of the focused token: a header with the upgrade's picture (a trait
/// has its banner in the token's colour), its name, a row for each level, and whether it may start
/// a campaign. Panels cross-fade as the focus moves, sliding away from the way it went.
class InfoPanel : public Component, public IPoolable {
 public:
  REFLECT(InfoPanel, Component);

  static constexpr int kLevelInfos = 4;
  static constexpr float kStarterRing = 0.5f;  ///< The third border of a starting upgrade.

  void Init();
  void Setup(Ref<inventory::UpgradeToken> upgradeToken, int maxLevel, bool isKnown,
             bool isStartItem);
  /// Fades in again from nothing.
  void OnOpen();

  void SetPool() override { Init(); }
  void OnRemoved() override;
  void OnReturned() override;
  void OnStart() override;
  void Update() override { stateRoot.Update(); }

  Ref<inventory::UpgradeToken> Token() const { return upgradeToken; }
  const LocalPool<UpgradeLevelInfo>& LevelInfos() const { return levelInfos; }
  Ref<StartingItemInfo> StartingInfo() const { return startingInfo; }
  Ref<RectTransform> InfoContainer() const { return infoContainer; }

  Ref<MaskedSprite> headerIcon;
  Ref<SceneObject> headerTraitStarter;
  Ref<SceneObject> headerTraitNonStarter;
  Ref<SceneObject> headerUnknown;
  Ref<CanvasImage> headerTraitIconStarter;
  Ref<CanvasImage> headerTraitIconNonStarter;
  Ref<CanvasImage> traitBanner;
  Ref<Localize> nameLocalize;
  Ref<RectTransform> levelContainer;

  Shared<AnimatedState> visible;
  Shared<TargetAnimator<Vec2>> posAnim;

 private:
  void WriteContentPosition(Vec2 position);
  Vec2 ContentPosition() const;

  AgentStateRoot stateRoot{4};
  LocalPool<UpgradeLevelInfo> levelInfos;
  Ref<StartingItemInfo> startingInfo;
  Ref<CanvasGroup> canvasGroup;
  Ref<RectTransform> content;
  Ref<RectTransform> infoContainer;
  Ref<Text> nameText;
  Ref<inventory::UpgradeToken> upgradeToken;
  bool initialized = false;
  bool handedOut = false;
};

}  // namespace skerwind
