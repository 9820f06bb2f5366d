#pragma once

#include <vector>

#include "engine/math/color.h"
#include "game/uikit/widgets/multi_select_widget.h"

namespace engine {
class Localize;
class RectTransform;
class Text;
}  // namespace engine

namespace skerwind {

class UIClickable;

/// Shows a choice widget as a carousel of its texts: a change slides the old choice out sideways
/// and the new one in, the short way round a cycling list; a forced update jumps. It keeps the two
/// arrows disabled at the ends of a list that does not cycle.
class MultiSelectWidget_Decorator : public Component, public Widget::IWidgetInit {
 public:
  REFLECT(MultiSelectWidget_Decorator, Component);

  /// One choice's copy of the template.
  struct ValueInstance {
    explicit ValueInstance(const Ref<RectTransform>& element);

    Ref<RectTransform> elementRect;
    Ref<SceneObject> sceneObject;
    Ref<Text> text;
    Ref<Localize> localize;
  };

  /// A frame longer than this animates as if it were this long, in seconds.
  static constexpr float kLongestStep = 0.025f;
  static constexpr float kLerpRate = 11;  ///< Per second.
  static constexpr float kSpeed = 6;      ///< Choices a second, at most, in the tail.

  void OnWidgetInit(Widget& baseWidget) override;
  /// Heads for the choice, the short way round when the list cycles.
  void SetTarget(int idx);
  void SnapToTarget(int value);
  void UpdateVisibility();

  void LateUpdate() override;
  void OnDestroy() override;

  float CurrentValue() const { return currentValue; }
  float TargetValue() const { return targetValue; }
  const std::vector<ValueInstance>& Instances() const { return instances; }

  Ref<MultiSelectWidget> widget;
  Ref<RectTransform> valueReference;
  Ref<UIClickable> decrementClick;
  Ref<UIClickable> incrementClick;

 private:
  std::vector<ValueInstance> instances;
  float targetValue = 0;
  float currentValue = 0;
  Color defaultColor = kBlack;
  bool subscribed = false;
};

}  // namespace skerwind
