/*
 * Drives showing and hiding through one state and one animator. SetVisible switches the state,
 * whose hooks Show and Hide give the animator a new target, and the state tree, ticked by Update,
 * carries it there. Each step lands in the subclass's WriteValue, which must store `alpha`,
 * because the animator reads its current value back from there.
 */
#include "game/uikit/visibility/ui_visibility_animated.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "game/input/menus/ui_interactable.h"

namespace skerwind {

DECLARE(UIVisibilityAnimated) { FIELDS(appearDelay, disappearDelay); }

void UIVisibilityAnimated::MaybeInit() {
  // The animator doubles as the "already built" mark, so SetVisible can come before OnCreate.
  if (animator) return;
  // Runs before the animator exists, so a subclass has what WriteValue needs, such as the pivot's
  // rectangle.
  OnInit();
  interactable = GetComponent<UIInteractable>();
  fadeGroup = GetComponent<CanvasGroup>();
  goSetActiveFalse = {this, [this] { sceneObject->SetActive(false); }};
  animator = TargetAnimator<float>::Create({this, [this] { return alpha; }},
                                           {this, [this](float value) { WriteValue(value); }},
                                           stateRoot, ShowRule());
  visible = AgentState::Create("Visible", stateRoot, {.exclusive = true});
  visible->OnActivate.Add(this, &UIVisibilityAnimated::Show);
  visible->OnDeactivate.Add(this, &UIVisibilityAnimated::Hide);
}

void UIVisibilityAnimated::Show() {
  sceneObject->SetActive(true);
  // The delay counts only from fully hidden: a hide reversed at 0.4 turns back at once.
  const float delay = animator->Current() == 0 ? appearDelay : 0;
  animator->SetTarget(1, {.rule = ShowRule(), .delay = delay});
  SetInteractible(true);
}

void UIVisibilityAnimated::Hide() {
  const float delay = animator->Current() == 1 ? disappearDelay : 0;
  animator->SetTarget(0, {.onDone = goSetActiveFalse, .rule = HideRule(), .delay = delay});
  SetInteractible(false);
}

void UIVisibilityAnimated::SetVisible(bool show, bool snap) {
  MaybeInit();
  visible->SetActive(show);
  if (!snap) return;
  // Replaces the target that Show or Hide has just set, this time without a delay or callback; a
  // snapped hide therefore switches the object off itself below.
  animator->SetTarget(show ? 1 : 0);
  animator->ForceToTarget();
  if (!show) goSetActiveFalse();
}

void UIVisibilityAnimated::SetInteractible(bool value) {
  if (interactable) interactable->SetDisabled(!value);
  if (fadeGroup) {
    fadeGroup->blocksRaycasts = value;
    fadeGroup->interactable = value;
  }
}

DECLARE(UIVisibilityPivot) { FIELDS(showAnim, hideAnim, visiblePivot, hiddenPivot); }

void UIVisibilityPivot::OnInit() { rt = RectOf(*sceneObject); }

void UIVisibilityPivot::WriteValue(float value) {
  alpha = value;
  rt->SetPivot(LerpUnclamped(hiddenPivot, visiblePivot, value));
}

DECLARE(UIVisibilityScaleFade) { FIELDS(hiddenScale, anim); }

void UIVisibilityScaleFade::WriteValue(float value) {
  alpha = value;
  // With hiddenScale 0.9, a value of 0.5 gives a scale of 0.95.
  const float scale = hiddenScale + (1 - hiddenScale) * value;
  transform->SetLocalScale({scale, scale, 1});
  if (fadeGroup) fadeGroup->alpha = value;
}

}  // namespace skerwind
