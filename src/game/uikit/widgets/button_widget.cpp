/*
 * Turns a click into the button's action and a sound that tells how it went. Initialize fills the
 * handler list and hooks the clickable; a click then runs the list and picks the sound from its
 * answer.
 */
#include "game/uikit/widgets/button_widget.h"

#include "engine/canvas/graphics/canvas_image.h"
#include "engine/gfx/sprite.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/input/menus/ui_interactable.h"

namespace skerwind {

DECLARE(ButtonWidget) { OPERATIONS(OnButtonClickedHandler); }

ButtonWidget& ButtonWidget::Initialize(std::string term, ClickAction action) {
  Widget::Initialize(std::move(term));
  // The parameter hides the member of the same name, hence `this->`.
  this->action.Clear();
  if (action) this->action.Add(std::move(action));
  const Ref<UIClickable> clickable = GetComponent<UIClickable>();
  // The flag is set only once a clickable is found, so repeated calls subscribe once, while a call
  // that found none leaves a later one free to try.
  if (clickable && !std::exchange(listening, true))
    clickable->onClick.Add(this, &Self::OnButtonClickedHandler);
  return *this;
}

void ButtonWidget::Action::Remove(const ClickAction& handler) {
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
    if (*it == handler) {
      // A reverse iterator's base lies one element further on, so it is advanced first to hit the
      // match itself. Removing A from A, B, A leaves A, B.
      handlers.erase(std::next(it).base());
      return;
    }
  }
}

ButtonWidget::Action::operator bool() const {
  for (const ClickAction& handler : handlers)
    if (handler) return true;
  return false;
}

bool ButtonWidget::Action::operator()() const {
  // A handler may change the list while it runs: go through a copy.
  const std::vector<ClickAction> running = handlers;
  bool result = false;
  // Overwrites rather than combines: true followed by false answers false.
  for (const ClickAction& handler : running)
    if (handler) result = handler();
  return result;
}

void ButtonWidget::OnButtonClickedHandler() {
  // With no handler that can run, the action is not called and the failure sounds.
  SoundWrapper::PostEvent(action && action() ? SuccessAudio() : FailAudio());
}

DECLARE(IconButtonWidget) { FIELDS(image); }

IconButtonWidget& IconButtonWidget::Initialize(std::string term, ClickAction action,
                                               Ref<Sprite> icon) {
  ButtonWidget::Initialize(std::move(term), std::move(action));
  return SetIcon(icon);
}

IconButtonWidget& IconButtonWidget::SetIcon(Ref<Sprite> icon) {
  if (image) image->SetSprite(icon);
  return *this;
}

}  // namespace skerwind
