#include "game/hud/confirm/confirm_button.h"

namespace skerwind {

DECLARE(ConfirmButton) {}

void ConfirmButton::SetCurrent(Ref<Component> holder) {
  if (holder == current) return;
  const Ref<Component> old = current;
  current = holder;
  if (const Ref<ConfirmButton> button = old ? old.As<ConfirmButton>() : Ref<ConfirmButton>())
    button->OnLostFocus();
  if (const Ref<ConfirmButton> button = holder ? holder.As<ConfirmButton>() : Ref<ConfirmButton>())
    button->OnGainedFocus();
}

}  // namespace skerwind
