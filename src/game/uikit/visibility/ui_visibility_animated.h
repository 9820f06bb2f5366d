#pragma once

#include "engine/core/component.h"
#include "game/foundation/animators/anim_rules.h"
#include "game/foundation/animators/target_animator.h"
#include "game/foundation/states/agent_state.h"
#include "game/render/canvas/ui_visibility.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace skerwind {

class UIInteractable;

/// What the animated behaviours share: a state "Visible" whose coming and going moves a value
/// between 0 and 1 in unscaled time, switching the object off once it has reached 0. The element
/// takes input from the start of a show, and stops taking it as a hide begins.
class UIVisibilityAnimated : public Component, public IUIVisibility {
 public:
  REFLECT(UIVisibilityAnimated, Component);

  /// False until it is first shown, whatever the scene says.
  bool IsVisible() const override { return visible && visible->IsActive(); }
  float Alpha() const override { return alpha; }
  void SetVisible(bool show, bool snap = false) override;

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

}  // namespace skerwind
