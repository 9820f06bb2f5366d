#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/pools/local_pool.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/heroes/upgrades/hero_upgrade_type.h"
#include "game/input/menus/ui_menu.h"
#include "game/menus/inventory/inventory_upgrade_token.h"
#include "game/prelude.h"

namespace engine {
class GridLayout;
class Localize;
class RectTransform;
}  // namespace engine

namespace skerwind {

class HeroUpgradeDefinition;
class InfoPanel;
class IUIVisibility;
class UIClickable;

/// A block of the inventory: its title over a grid of tokens, whose columns spread to fill the
/// row exactly.
class InventoryGroup : public Component {
 public:
  REFLECT(InventoryGroup, Component);

  /// The horizontal spacing that spreads cells of width `cell` over `width`, no closer than
  /// `minSpacing`. With room for one column only, the minimum.
  static float SpreadSpacing(float width, float cell, float minSpacing);

  void OnCreate() override;
  void UpdateSpacing();

  Ref<GridLayout> gridLayout;
  Ref<Localize> titleLocalize;
  float minHorizontalSpacing = 10;
};

/// The player's permanent collection: every upgrade of the game, grouped by kind, one token each,
/// with a panel that tells about the selected one. Browsing, it only shows. Opened from a choice
/// of upgrades, it offers to equip another of the same group, or to take the current one off, and
/// tells the opener before it closes. It never changes the inventory itself.
class MetaInventoryMenu : public UIMenu, public IGameSetup {
 public:
  REFLECT(MetaInventoryMenu, UIMenu);

  using EquipCallback = Action<Ref<HeroUpgradeDefinition>>;

  struct Group {
    REFLECT_FIELDS(Group, titleTerm, group, tokenTemplate, types);

    std::string titleTerm;
    Ref<InventoryGroup> group;
    Ref<inventory::UpgradeToken> tokenTemplate;
    std::vector<HeroUpgradeTypeEnum> types;
  };

  /// How far the panels slide as they cross, in canvas units.
  static constexpr float kPanelSlide = 20;
  static inline const std::string unassignTraitTerm = "UI/HERO_MANAGEMENT/UNASSIGN_TRAIT";
  static inline const std::string unequipItemTerm = "UI/HERO_MANAGEMENT/UNEQUIP_ITEM";
  static inline const std::string assignTraitTerm = "UI/HERO_MANAGEMENT/ASSIGN_TRAIT";
  static inline const std::string equipItemTerm = "UI/HERO_MANAGEMENT/EQUIP_ITEM";

  /// Opens the one inventory on `upgradeDef`; does nothing while the scene has none.
  static void OpenMenuStatic(Ref<HeroUpgradeDefinition> upgradeDef, EquipCallback closeCallback);

  /// Browsing, with nothing to equip.
  void OpenMenu() override { OpenMenu(nullptr, {}); }
  void OpenMenu(Ref<HeroUpgradeDefinition> equippedUpgrade, EquipCallback equipCallback);
  void CloseMenu() override;
  void Navigate(Vec2 direction) override;
  Ref<IUINavigable> GetDefaultNavigable() override;
  void OnGameAwake() override;

  Ref<inventory::UpgradeToken> selectedToken() const { return _selectedToken; }
  void selectedToken(Ref<inventory::UpgradeToken> token);
  void SetupInfoPanel(Ref<inventory::UpgradeToken> upgradeToken);
  bool HandleClick(Ref<inventory::UpgradeToken> upgradeToken);
  void HandleFocusChange(Ref<inventory::UpgradeToken> upgradeToken);
  bool EquipUpgrade(Ref<inventory::UpgradeToken> token);
  void InitGroup(const Group& group, const std::vector<Ref<HeroUpgradeDefinition>>& upgrades);
  void HandleEquipButton();

  const std::vector<Ref<inventory::UpgradeToken>>& Tokens() const { return tokens; }
  const std::vector<Ref<InventoryGroup>>& InventoryGroups() const { return inventoryGroups; }
  Ref<inventory::UpgradeToken> OriginalToken() const { return originalToken; }
  Ref<InfoPanel> CurrentInfoPanel() const { return currentInfoPanel; }
  Ref<IUIVisibility> ButtonVisibility() const { return buttonVisibility; }
  Ref<UIClickable> ButtonClickable() const { return buttonClickable; }
  Ref<Localize> ButtonText() const { return buttonText; }
  /// The token that shows the upgrade, or none.
  Ref<inventory::UpgradeToken> TokenOf(Ref<HeroUpgradeDefinition> upgradeDef) const;

  static inline Ref<MetaInventoryMenu> instance;

  std::vector<Group> groups;
  Ref<InfoPanel> infoPanelExample;
  Ref<RectTransform> maxWidthReference;
  Ref<RectTransform> maxWidthControl;
  Ref<RectTransform> buttonContainer;
  SoundEventReference ambiance{"Amb/Codec"};

 private:
  void UpdateButton();
  void ClampWidth();

  std::vector<Ref<InventoryGroup>> inventoryGroups;
  std::vector<Ref<inventory::UpgradeToken>> tokens;
  Ref<inventory::UpgradeToken> _selectedToken;
  Ref<inventory::UpgradeToken> originalToken;
  EquipCallback equipCallback;
  LocalPool<InfoPanel> infoPanelPool;
  Ref<InfoPanel> currentInfoPanel;
  Ref<IUIVisibility> visibility;
  Ref<IUIVisibility> buttonVisibility;
  Ref<UIClickable> buttonClickable;
  Ref<Localize> buttonText;
};

}  // namespace skerwind
