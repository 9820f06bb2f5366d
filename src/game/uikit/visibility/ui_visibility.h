#pragma once

#include "engine/canvas/canvas_element.h"
#include "engine/core/component.h"
#include "engine/math/curve.h"
#include "game/foundation/animators/anim_rules.h"
#include "game/foundation/animators/target_animator.h"
#include "game/foundation/states/agent_state.h"
#include "game/prelude.h"

namespace engine {
class CanvasGroup;
}

namespace skerwind {

class UIInteractable;

/// Shows and hides an element of the interface. The component behind it decides how that looks.
class IUIVisibility {
 public:
  virtual ~IUIVisibility() = default;

  /// Shown, or on its way there.
  virtual bool IsVisible() const = 0;
  void SetVisible(bool visible) { SetVisible(visible, false); }
  /// How far it is shown right now, from 0 to 1.
  virtual float Alpha() const = 0;
  /// With `snap` it gets there at once.
  virtual void SetVisible(bool visible, bool snap) = 0;
};

/// Switches its object on and off.
class UIVisibilityInstant : public Component, public IUIVisibility {
 public:
  REFLECT(UIVisibilityInstant, Component);

  bool IsVisible() const override { return sceneObject->IsActiveSelf(); }
  float Alpha() const override { return IsVisible() ? 1 : 0; }
  void SetVisible(bool visible, bool) override { sceneObject->SetActive(visible); }
  using IUIVisibility::SetVisible;
};

/// What the animated behaviours share: a state "Visible" whose coming and going moves a value
/// between 0 and 1 in unscaled time, switching the object off once it has reached 0. The element
/// takes input from the start of a show, and stops taking it as a hide begins.
class UIVisibilityAnimated : public Component, public IUIVisibility {
 public:
  REFLECT(UIVisibilityAnimated, Component);

  /// False until it is first shown, whatever the scene says.
  bool IsVisible() const override { return visible && visible->IsActive(); }
  float Alpha() const override { return alpha; }
  void SetVisible(bool show, bool snap) override;
  using IUIVisibility::SetVisible;

  /// Lets the element's interactable and group take input, or not.
  void SetInteractible(bool value);
  void MaybeInit();

  void OnCreate() override { MaybeInit(); }
  void Update() override { stateRoot.Update(); }
  /// The tree goes before the rules that a subclass lends it.
  void OnDestroy() override { stateRoot.OnDestroy(); }

  float appearDelay = 0;     ///< Unscaled seconds, before a show from fully hidden.
  float disappearDelay = 0;  ///< Unscaled seconds, before a hide from fully shown.

 protected:
  virtual void WriteValue(float value) = 0;
  virtual AnimRule<float> ShowRule() = 0;
  virtual AnimRule<float> HideRule() = 0;
  virtual void OnInit() {}

  float alpha = 0;
  Ref<CanvasGroup> fadeGroup;

 private:
  void Show();
  void Hide();

  AgentStateRoot stateRoot{4};
  Shared<TargetAnimator<float>> animator;
  Ref<UIInteractable> interactable;
  Action<> goSetActiveFalse;
  Shared<AgentState> visible;
};

/// Slides its element in and out by moving the pivot of its rectangle: softly in, and out faster
/// and faster.
class UIVisibilityPivot : public UIVisibilityAnimated {
 public:
  REFLECT(UIVisibilityPivot, UIVisibilityAnimated);

  LerpTowards showAnim{14, 0.2f};
  ZoomPast hideAnim{150};
  Vec2 visiblePivot{1, 0};
  Vec2 hiddenPivot{1, 1.5f};

 protected:
  void WriteValue(float value) override;
  AnimRule<float> ShowRule() override { return &showAnim; }
  AnimRule<float> HideRule() override { return &hideAnim; }
  void OnInit() override;

 private:
  Ref<RectTransform> rt;
};

/// Grows from a little small while fading in, and the reverse, at a steady pace.
class UIVisibilityScaleFade : public UIVisibilityAnimated {
 public:
  REFLECT(UIVisibilityScaleFade, UIVisibilityAnimated);

  float hiddenScale = 0.9f;
  LerpTowards anim{0, 7.5f};

 protected:
  void WriteValue(float value) override;
  AnimRule<float> ShowRule() override { return &anim; }
  AnimRule<float> HideRule() override { return &anim; }
};

/// Tells layout code that its element's rectangle has a new size.
class UiBehaviorDelegates : public CanvasElement {
 public:
  REFLECT(UiBehaviorDelegates, CanvasElement);

  void OnRectChanged() override { onDimensionsChange(); }

  Event<> onDimensionsChange;
};

/// Pulses its object's size while it is enabled.
class SimpleBouncer : public Component {
 public:
  REFLECT(SimpleBouncer, Component);

  bool Bounce() const { return IsEnabled(); }
  /// Switching it off puts the scale back.
  void SetBounce(bool value);

  void OnCreate() override { originalScale = transform->LocalScale(); }
  void OnEnable() override;
  void Update() override;

  float period = 2;        ///< Seconds of one cycle.
  float magnitude = 0.1f;  ///< The share of the scale that one unit of the curve adds.
  Curve profile = Curve::Linear(0, 0, 1, 0);

 private:
  Vec3 originalScale{1};
  float startTime = 0;
};

}  // namespace skerwind
