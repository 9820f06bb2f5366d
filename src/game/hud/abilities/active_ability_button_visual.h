#pragma once

#include "engine/core/component.h"
#include "game/foundation/records/int_string_cache.h"
#include "game/prelude.h"

namespace engine {
class CanvasImage;
class Localize;
class Text;
}  // namespace engine

namespace skerwind {

class ActiveAbility;
class ActiveAbilityButton;
class IUIVisibility;
class MaskedSpriteAnimated;
class UIPointerReceiver;

/// The look of an ability button: the ability's icon on a face that fills clockwise while it cools
/// down and greys while it cannot be used, a bubble with the charges left, a banned mark, and a
/// tooltip with the ability's name while it is aimed or under the pointer.
class ActiveAbilityButtonVisual : public Component {
 public:
  REFLECT(ActiveAbilityButtonVisual, Component);

  /// "X3": the charges left. The counts up to five are made ahead of need.
  static IntStringCache& chargesFmt();

  void Init(Ref<ActiveAbilityButton> button);
  /// The ability has just been bound.
  void Setup();
  bool ShouldShowToolTip() const;
  void AnimateButton();
  void UpdateMaskedSprite();
  Ref<ActiveAbility> activeAbility() const;

  void OnEnable() override;
  /// After every update, so that it draws what the frame has decided.
  void LateUpdate() override { AnimateButton(); }

  Ref<ActiveAbilityButton> activeAbilityButton;
  Ref<MaskedSpriteAnimated> maskedSpriteAnimated;
  Ref<SceneObject> toolTip;
  Ref<Localize> tooltipTitle;
  Ref<CanvasImage> iconImage;
  Ref<SceneObject> bannedIndicator;
  Ref<SceneObject> chargesRemainBubble;
  Ref<Text> chargesRemainText;
  int chargesRemain = -2147483647;  ///< The count written last; none yet.

 private:
  void SetToolTipVisible(bool visible, bool snap);

  Ref<UIPointerReceiver> pointer;
  Ref<IUIVisibility> toolTipVisibility;
};

}  // namespace skerwind
