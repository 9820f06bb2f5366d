#pragma once

#include "engine/math/color.h"
#include "game/uikit/widgets/bool_widget.h"

namespace engine {
class CanvasImage;
class Text;
}  // namespace engine

namespace skerwind {

/// Follows a bool widget from before its first frame: every accepted change and every forced
/// update shows the value afresh.
class BoolWidgetDecorator : public Component {
 public:
  REFLECT(BoolWidgetDecorator, Component);

  void OnStart() override;
  void OnDestroy() override;
  virtual void Refresh(bool newValue) {}

  Ref<BoolWidget> widget;
};

/// Shows a bool widget as a check mark that is there for true and gone for false.
class BoolWidget_CheckboxDecorator : public BoolWidgetDecorator {
 public:
  REFLECT(BoolWidget_CheckboxDecorator, BoolWidgetDecorator);

  void Refresh(bool newValue) override;

  Ref<CanvasImage> checkmark;
};

/// Shows a bool widget as a "Y" in black or an "N" in dark red.
class BoolWidget_ToggleButtonDecorator : public BoolWidgetDecorator {
 public:
  REFLECT(BoolWidget_ToggleButtonDecorator, BoolWidgetDecorator);

  void Refresh(bool newValue) override;

  Ref<Text> yesNoText;
  Color falseTextColor{0.4f, 0, 0, 1};
};

}  // namespace skerwind
