#pragma once

#include "engine/core/component.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/animators/target_animator.h"
#include "game/foundation/debug/debug_channel_group.h"
#include "game/input/menus/ui_interactable.h"
#include "game/prelude.h"
#include "game/uikit/animators/control_states.h"

namespace engine {
class CanvasGroup;
}

namespace skerwind {

class ColorModifier;
class DistanceFieldSettings;
class GraphicHSV;

/// The feel of a control drawn with distance fields: its face lifts under the pointer and with
/// the focus, sinks while pressed, dips at a click, swells at a flash and greys out when disabled,
/// and a focus ring opens round it. Each condition is a state whose value eases between 0 and 1.
class DistanceFieldAnimator : public Component {
 public:
  REFLECT(DistanceFieldAnimator, Component);

  /// Builds the states and binds the control once; later calls do nothing. Others call it before
  /// they touch the states.
  void MaybeInitialize();

  const Shared<AnimatedState>& none() const { return states.none; }
  const Shared<AnimatedState>& hover() const { return states.hover; }
  const Shared<AnimatedState>& buttonDown() const { return states.buttonDown; }
  const Shared<AnimatedState>& focus() const { return states.focus; }
  const Shared<AnimatedState>& selected() const { return states.selected; }
  const Shared<AnimatedState>& disabled() const { return states.disabled; }
  const Shared<AnimatedState>& flash() const { return states.flash; }
  /// Only when the face carries a `ColorModifier`.
  const Shared<AnimatedState>& modifyColor() const { return _modifyColor; }

  void Toggle();
  void ToggleColorModifier();
  void Flash();
  /// Knocks the face off its offset, and lets it spring back.
  void Push(Vec2 offset);

  void Clickable_onStateChanged(UIInteractable::State state);
  void Clickable_onSelectedChanged(bool value);

  void OnCreate() override { MaybeInitialize(); }
  void Update() override;
  void OnDestroy() override;

  Ref<DistanceFieldSettings> focusImage;
  Ref<DistanceFieldSettings> mainImage;
  Ref<DistanceFieldSettings> shadowImage;
  Ref<CanvasGroup> disableDim;
  Ref<GraphicHSV> hsv;
  float hoverOffset = 1;

  AgentStateRoot stateRoot{4};
  Shared<TargetAnimator<Vec3>> posAnim;
  bool initialized = false;

 private:
  static inline DebugChannelGroup dbgGroup{"DistanceFieldAnimator", EVerbosity::Quiet, 0};

  void WriteHeight();
  void Retarget(Vec3 offset) { posAnim->SetTarget(offset); }
  void Bump() { Push({0, -1}); }
  void OnFocusActivity(bool active);
  void OnFocusValue(float value);

  ControlStates states;
  Shared<AnimatedState> _modifyColor;
  Vec3 restPosition{0};
  float defaultFraction = 0.5f;
};

}  // namespace skerwind
