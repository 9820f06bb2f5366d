#pragma once

#include <array>

#include "game/uikit/widgets/int_widget.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace skerwind {

class UIClickable;

/// Shows an int widget's number, sliding the new one in and the old one out whenever the value
/// changes, however it changed: it polls the getter after every frame's updates. It keeps the two
/// arrows beside the number disabled at the ends of a range that does not cycle.
class IntWidget_NumericDecorator : public Component, public Widget::IWidgetInit {
 public:
  REFLECT(IntWidget_NumericDecorator, Component);

  /// A frame longer than this animates as if it were this long, in seconds.
  static constexpr float kLongestStep = 0.025f;
  /// The transition's speed, in wholes per second.
  static constexpr float kTransitionSpeed = 10;

  void OnWidgetInit(Widget& initialised) override;
  /// Shows the value at once, with no transition.
  void ForceUpdate(int newValue);
  /// Only the arrows: the number itself follows by polling.
  void Refresh(int newValue);
  void Updateclickables(int value);
  /// Rests on the label that shows the number, at its place and fully opaque.
  void CompleteAnimation();

  void LateUpdate() override;
  void OnDestroy() override;

  float TransitionAlpha() const { return transitionAlpha; }
  int DisplayValue() const { return displayValue; }
  Ref<Text> ShownLabel() const { return values[targetIdx]; }

  Ref<IntWidget> widget;
  Ref<Text> numberText;
  Ref<UIClickable> decrementClick;
  Ref<UIClickable> incrementClick;
  bool horizontalMovement = false;

 private:
  const std::string& TextOf(int value) const;
  void StartTransition(int value);
  void Animate();
  static void SetPivot(const Ref<Text>& label, Vec2 pivot);
  static void SetAlpha(const Ref<Text>& label, float alpha);

  std::array<Ref<Text>, 2> values;
  int previousValue = 0;
  int displayValue = 0;
  int targetIdx = 0;
  float transitionAlpha = 1;
  bool subscribed = false;
};

}  // namespace skerwind
