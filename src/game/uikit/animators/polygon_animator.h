#pragma once

#include "engine/canvas/canvas_element.h"
#include "game/foundation/animators/target_animator.h"
#include "game/input/menus/ui_interactable.h"
#include "game/prelude.h"
#include "game/uikit/animators/control_states.h"

namespace skerwind {

class PolygonMask;

/// The feel of a button drawn with polygons: the plate lifts when hovered, focused or selected,
/// sinks while pressed, greys out when disabled, swells at a flash, dips at a click, and a focus
/// outline opens round it. Each condition is a state whose value eases between 0 and 1; the lift
/// is the plate's z scale, which the polygon shader shows.
class PolygonAnimator : public CanvasElement {
 public:
  REFLECT(PolygonAnimator, CanvasElement);

  /// Builds the states and binds the clickable beside it, once.
  void MaybeInitialize();

  const Shared<AgentState>& rootState() { return stateRoot.RootState(); }
  const Shared<AnimatedState>& none() const { return states.none; }
  const Shared<AnimatedState>& hover() const { return states.hover; }
  const Shared<AnimatedState>& buttonDown() const { return states.buttonDown; }
  const Shared<AnimatedState>& focus() const { return states.focus; }
  const Shared<AnimatedState>& selected() const { return states.selected; }
  const Shared<AnimatedState>& disabled() const { return states.disabled; }
  const Shared<AnimatedState>& flash() const { return states.flash; }
  float FocusLerp() const { return focusLerp; }

  void Clickable_onStateChanged(UIInteractable::State state);
  void Clickable_onSelectedChanged(bool value);
  void Flash() { states.Flash(); }
  void Toggle() { states.ToggleDisabled(); }
  /// Knocks `offsetTransform` off its place, and lets it settle back. Needs `offsetTransform`.
  void Push(Vec2 offset);

  void OnCreate() override { MaybeInitialize(); }
  void Update() override { stateRoot.Update(); }
  void OnRectChanged() override;
  void OnDestroy() override { stateRoot.OnDestroy(); }

  Ref<PolygonMask> graphic;
  Ref<PolygonMask> selectGraphic;  ///< The focus outline, if any.
  Ref<Transform> offsetTransform;  ///< Rises on hover and sinks on press, if given.
  float hoverOffset = 1;           ///< Canvas units.

  AgentStateRoot stateRoot{4};

 private:
  void WriteLift();
  void WriteFocusOutline(float open);

  ControlStates states;
  Shared<TargetAnimator<float>> focusAnim;
  Shared<TargetAnimator<Vec3>> posAnim;
  Shared<TargetAnimator<Vec3>> graphicPosAnim;
  AnimRule<float> focusOpen, focusClose;
  Vec3 defaultGraphicPos{0};
  Vec3 defaultPos{0};
  float focusLerp = 0;
  bool initialized = false;
};

}  // namespace skerwind
