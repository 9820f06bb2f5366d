/*
 * Decides when a menu control may take focus, which stick directions it keeps and which sounds it
 * gives, and tells others through its events.
 */
#include "game/input/menus/ui_navigable.h"

#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/input/menus/ui_interactable.h"

namespace skerwind {

DECLARE(UINavigable) {
  FIELDS(consumeHorizontalNavigation, consumeVerticalNavigation, allowRepeatNavigation, focusAudio,
         selectAudio, suppressFocusAudio, onClicked, onFocusChanged, onConsumedNavigation);
  OPERATIONS(Click);
}

Vec3 NavigableExtensions::GetPosition(const IUINavigable& navigable) {
  return navigable.GetTransform()->Position();
}

void UINavigable::OnCreate() { interactible = GetComponent<UIInteractable>(); }

bool UINavigable::IsNavigable() const {
  return IsActiveAndEnabled() && (!interactible || interactible->IsActiveAndEnabled());
}

void UINavigable::SetFocus(bool focussed, Ref<IUINavigable> previousFocus) {
  // The event fires only on a real change, while the sound below depends only on there being a
  // previous focus.
  if (std::exchange(hasFocus, focussed) != focussed) onFocusChanged(focussed);
  if (hasFocus && previousFocus) SoundWrapper::PostEvent(FocusAudio());
}

bool UINavigable::ConsumeNavigation(Vec2 direction) {
  const bool horizontal = UIHelpers::IsHorizontal(direction);
  // A direction of (0.6, 0.8) is vertical, so only consumeVerticalNavigation can keep it.
  if (!(consumeHorizontalNavigation && horizontal) && !(consumeVerticalNavigation && !horizontal))
    return false;
  onConsumedNavigation(direction);
  return true;
}

SoundEventReference UINavigable::FocusAudio() const {
  if (suppressFocusAudio) return SoundEventReference::none;
  return focusAudio.Name().empty() ? SoundID::uiFocus : focusAudio;
}

// Suppressed focus audio silences selection too, unless the control has a select sound of its own.
SoundEventReference UINavigable::SelectAudio() const {
  return selectAudio.Name().empty() ? FocusAudio() : selectAudio;
}

}  // namespace skerwind
