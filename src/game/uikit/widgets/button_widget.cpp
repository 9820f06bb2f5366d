#include "game/uikit/widgets/button_widget.h"

#include "engine/canvas/graphics/canvas_image.h"
#include "engine/gfx/sprite.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/input/menus/ui_interactable.h"

namespace skerwind {

DECLARE(ButtonWidget) { OPERATIONS(OnClick); }

ButtonWidget& ButtonWidget::Initialize(std::string term, ClickAction action) {
  Widget::Initialize(std::move(term));
  clickAction = std::move(action);
  const Ref<UIClickable> clickable = GetComponent<UIClickable>();
  if (clickable && !std::exchange(listening, true)) clickable->onClick.Add(this, &Self::OnClick);
  return *this;
}

void ButtonWidget::OnClick() {
  SoundWrapper::PostEvent(clickAction && clickAction() ? SuccessAudio() : FailAudio());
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
