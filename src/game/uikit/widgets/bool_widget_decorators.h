#pragma once

#include "engine/math/color.h"
#include "game/uikit/widgets/bool_widget.h"

namespace engine {
class CanvasImage;
class Text;
}  // namespace engine

namespace skerwind {

/// Shows a bool widget as a check mark that is there for true and gone for false.
class BoolWidget_CheckboxDecorator : public Component {
 public:
  REFLECT(BoolWidget_CheckboxDecorator, Component);

  void OnStart() override;
  void OnDestroy() override;
  void Refresh(bool newValue);

  Ref<BoolWidget> widget;
  Ref<CanvasImage> checkmark;
};

/// Shows a bool widget as a "Y" in black or an "N" in dark red.
class BoolWidget_ToggleButtonDecorator : public Component {
 public:
  REFLECT(BoolWidget_ToggleButtonDecorator, Component);

  void OnStart() override;
  void OnDestroy() override;
  void Refresh(bool newValue);

  Ref<BoolWidget> widget;
  Ref<Text> yesNoText;
  Color falseTextColor{0.4f, 0, 0, 1};
};

}  // namespace skerwind
