#pragma once

#include "game/uikit/widgets/widget.h"

namespace engine {
class CanvasImage;
class Sprite;
}  // namespace engine

namespace skerwind {

/// A widget with one action for its click. The action answers whether it did something, and the
/// click sounds the success or the failure accordingly.
class ButtonWidget : public Widget {
 public:
  REFLECT(ButtonWidget, Widget);

  using ClickAction = Delegate<bool()>;

  /// Also listens to the clickable on its object.
  ButtonWidget& Initialize(std::string term, ClickAction action);

  /// What a click does.
  void OnClick();

 private:
  ClickAction clickAction;
  bool listening = false;
};

/// A button with an icon beside its label.
class IconButtonWidget : public ButtonWidget {
 public:
  REFLECT(IconButtonWidget, ButtonWidget);

  IconButtonWidget& Initialize(std::string term, ClickAction action, Ref<Sprite> icon);
  IconButtonWidget& SetIcon(Ref<Sprite> icon);

  Ref<CanvasImage> image;
};

}  // namespace skerwind
