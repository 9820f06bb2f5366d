#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/foundation/animators/animated_state.h"
#include "game/input/menus/ui_interactable.h"
#include "game/prelude.h"

namespace engine {
class CanvasImage;
class RectTransform;
}  // namespace engine

namespace skerwind {

class DistanceFieldSettings;
class HeroUpgradeDefinition;
class InventoryGroup;
class MaskedSprite;
class MetaInventoryMenu;

namespace inventory {

/// What the player has of an upgrade: found or not, how far, and whether it may start a campaign.
struct InventoryReading {
  bool known = false;
  int level = -1;  ///< The highest found.
  bool starting = false;
};
InventoryReading ReadInventory(Ref<HeroUpgradeDefinition> upgradeDef);

/// One upgrade of the game in the inventory: its picture once found, a placeholder before, and a
/// thin ring while it may start a campaign. It lifts under the pointer, sinks when pressed, and
/// glows and grows its outer ring while it is the menu's selection. Made once, kept for the run.
class UpgradeToken : public Component {
 public:
  REFLECT(UpgradeToken, Component);

  static constexpr float kRainbowSaturation = 0.55f;
  static constexpr float kRainbowValue = 0.75f;
  static constexpr float kHoverLift = 2;
  static constexpr float kHoverSwell = 0.2f;   ///< Along z, which the canvas reads as brightness.
  static constexpr float kStarterRing = 0.5f;  ///< The third border, round a starter.

  void Setup(Ref<MetaInventoryMenu> menu, Ref<InventoryGroup> group,
             Ref<HeroUpgradeDefinition> upgradeDef, int index, int maxCount);
  /// Reads the upgrade's entry in the player's inventory again.
  void Refresh();
  void HandleClick();
  void OnStateChanged(UIInteractable::State state);

  void Update() override { root.Update(); }

  Ref<HeroUpgradeDefinition> upgradeDef() const { return _upgradeDef; }
  Ref<UIClickable> clickable() const { return _clickable; }
  bool isStarting() const { return _isStarting; }
  Ref<InventoryGroup> group() const { return _group; }
  Ref<MetaInventoryMenu> menu() const { return _menu; }
  /// The tint of the first rainbow image, white without one.
  Color RainbowColor() const;
  float FocusValue() const { return focus ? focus->value : 0; }
  float HoverValue() const { return hover ? hover->value : 0; }
  Vec2 MoveTarget() const { return moveAnim ? moveAnim->Target() : Vec2{0}; }

  std::vector<Ref<CanvasImage>> icons;
  std::vector<Ref<CanvasImage>> rainbows;
  std::vector<Ref<SceneObject>> knowns;
  std::vector<Ref<SceneObject>> unknowns;
  std::vector<Ref<SceneObject>> starters;
  std::vector<Ref<SceneObject>> nonStarters;
  Ref<RectTransform> moveOffset;
  std::vector<Ref<DistanceFieldSettings>> focuses;
  Ref<MaskedSprite> maskedSprite;

 private:
  void WriteFocus(float v);
  void WriteHover(float h);

  Ref<MetaInventoryMenu> _menu;
  Ref<InventoryGroup> _group;
  Ref<HeroUpgradeDefinition> _upgradeDef;
  Ref<UIClickable> _clickable;
  bool _isStarting = false;

  AgentStateRoot root{4};
  Shared<AnimatedState> focus;
  Shared<AnimatedState> hover;
  Shared<TargetAnimator<Vec2>> moveAnim;
  std::vector<float> focusFractions;
  float outerBorderWidth = 0;
};

}  // namespace inventory
}  // namespace skerwind
