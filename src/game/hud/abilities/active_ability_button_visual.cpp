/*
 * Draws an ability button by polling its ability each frame instead of listening for changes. Init
 * ties the visual to its button, and Setup fills in what stays fixed for a bound ability: icon,
 * name, bubble and banned mark. From then on LateUpdate runs AnimateButton, which refreshes the
 * charge text and the tooltip and ends with UpdateMaskedSprite for the face. The ability is read
 * through the button every time, so no reference to it is kept here that could go stale.
 */
#include "game/hud/abilities/active_ability_button_visual.h"

#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "game/heroes/abilities/upgrade_component.h"
#include "game/hud/abilities/active_ability_button.h"
#include "game/input/menus/ui_pointer_receiver.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/uikit/animators/masked_sprite_animated.h"
#include "game/uikit/layout/child_layouts.h"

namespace skerwind {

DECLARE(ActiveAbilityButtonVisual) {
  FIELDS(activeAbilityButton, maskedSpriteAnimated, toolTip, tooltipTitle, iconImage,
         bannedIndicator, chargesRemainBubble, chargesRemainText);
}

IntStringCache& ActiveAbilityButtonVisual::chargesFmt() {
  // Built on the first call and shared by every button.
  static IntStringCache cache(0, 5, "X{0}");
  return cache;
}

void ActiveAbilityButtonVisual::Init(Ref<ActiveAbilityButton> button) {
  activeAbilityButton = button;
  pointer = GetComponent<UIPointerReceiver>();
  // Looked up once. When the tooltip has no such component, SetToolTipVisible switches its scene
  // object on and off instead.
  toolTipVisibility = toolTip ? toolTip->GetComponent<IUIVisibility>() : Ref<IUIVisibility>();
}

Ref<ActiveAbility> ActiveAbilityButtonVisual::activeAbility() const {
  return activeAbilityButton ? activeAbilityButton->activeAbility() : Ref<ActiveAbility>();
}

void ActiveAbilityButtonVisual::OnEnable() {
  // A spare that the pool switches on has no ability yet: the banned mark waits for one.
  SetToolTipVisible(false, true);
}

void ActiveAbilityButtonVisual::Setup() {
  const Ref<ActiveAbility> ability = activeAbility();
  if (!ability) return;
  if (iconImage && ability->iconSprite()) iconImage->SetSprite(ability->iconSprite());
  if (tooltipTitle) tooltipTitle->SetTerm(ability->abilityNameTerm());
  if (chargesRemainBubble) chargesRemainBubble->SetActive(ability->hasLimitedCharges());
  SetToolTipVisible(false, true);
  if (bannedIndicator) bannedIndicator->SetActive(ability->isBanned());
  // Far below an ordinary count, so the next AnimateButton writes the text afresh for the new
  // ability, whatever was written for the one before.
  chargesRemain = -2147483647;
}

// Either reason is enough: the button holds the focus, or the pointer is in any state but None. A
// button without a pointer receiver relies on the focus alone.
bool ActiveAbilityButtonVisual::ShouldShowToolTip() const {
  if (activeAbilityButton && activeAbilityButton->HasFocus()) return true;
  return pointer && pointer->GetState() != UIPointerReceiver::State::None;
}

void ActiveAbilityButtonVisual::SetToolTipVisible(bool visible, bool snap) {
  if (toolTipVisibility) {
    toolTipVisibility->SetVisible(visible, snap);
  } else if (toolTip) {
    toolTip->SetActive(visible);
  }
}

void ActiveAbilityButtonVisual::AnimateButton() {
  const Ref<ActiveAbility> ability = activeAbility();
  if (!ability) return;
  // The text is touched only when the count differs from the one written last. Three charges left
  // read "X3"; none left read "-".
  if (ability->hasLimitedCharges() && ability->chargesRemaining() != chargesRemain) {
    chargesRemain = ability->chargesRemaining();
    if (chargesRemainText)
      chargesRemainText->SetText(chargesRemain < 1 ? "-" : chargesFmt().Get(chargesRemain));
  }
  // Read back from the tooltip rather than remembered in a field, so a hide made by OnEnable or
  // Setup is noticed and the tooltip can open again.
  const bool wasVisible =
      toolTipVisibility ? toolTipVisibility->IsVisible() : toolTip && toolTip->IsActiveSelf();
  const bool show = ShouldShowToolTip();
  if (show != wasVisible) SetToolTipVisible(show, false);
  // Opened at its final size, not grown into it over the next frames.
  if (show && !wasVisible && toolTip) ForceChildLayoutUpdates(*toolTip->transform);
  UpdateMaskedSprite();
}

void ActiveAbilityButtonVisual::UpdateMaskedSprite() {
  const Ref<ActiveAbility> ability = activeAbility();
  if (!maskedSpriteAnimated || !ability) return;
  const UIPointerReceiver::State state =
      pointer ? pointer->GetState() : UIPointerReceiver::State::None;
  // Hover and ButtonDown have a counterpart on the face; any other pointer state is drawn as None.
  maskedSpriteAnimated->state =
      state == UIPointerReceiver::State::Hover        ? UIInteractable::State::Hover
      : state == UIPointerReceiver::State::ButtonDown ? UIInteractable::State::PointerButtonDown
                                                      : UIInteractable::State::None;
  maskedSpriteAnimated->avaliable = ability->IsAvailable();
  maskedSpriteAnimated->selected = activeAbilityButton && activeAbilityButton->HasFocus();
  // The fill is the part of the cooldown already over: with 0.75 of it remaining the face is a
  // quarter full. An ability that is not cooling down gets a full face.
  if (const Ref<MaskedSprite> face = maskedSpriteAnimated->maskedSprite())
    face->radial(ability->isCoolingDown() ? 1 - ability->cooldownRatioRemaining() : 1);
}

}  // namespace skerwind
