/*
 * Turns what a clickable reports into motion. Its callbacks switch the states, the states' eased
 * values feed one formula for the plate's z scale, and separate target animators move the plate,
 * the optional offset transform and the focus outline. All of them are created on the one
 * stateRoot, which Update and OnDestroy forward to. MaybeInitialize has to run first, since it
 * makes the states and animators that the other methods use.
 */
#include "game/uikit/animators/polygon_animator.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "game/input/menus/ui_interactable.h"
#include "game/uikit/graphics/polygon_mask.h"

namespace skerwind {
namespace {

/// Canvas units by which each edge of a closed focus outline lies inside its open place.
constexpr float kFocusInset = 10;

/// The closed outline's scale on one axis, from its lower-left corner in local coordinates; a
/// corner exactly at the inset gives no finite scale and counts as closed to a point.
float ClosedScale(float corner) {
  const float scale = corner / (corner - kFocusInset);
  return std::isfinite(scale) ? scale : 0;
}

}  // namespace

DECLARE(PolygonAnimator) {
  FIELDS(graphic, selectGraphic, offsetTransform, hoverOffset);
  OPERATIONS(Flash, Toggle);
}

// OnCreate calls this as well, so code that needs the states earlier may call it first; the flag
// makes later calls return at once.
void PolygonAnimator::MaybeInitialize() {
  if (initialized) return;
  initialized = true;
  if (!graphic) throw std::logic_error("a polygon animator needs its graphic");

  states.Create(stateRoot, LerpTowards(14, 0.2f));

  // Each of these six values is a term of WriteLift, so a change in one recomputes the whole
  // scale. `none` has no term there and is left out.
  for (const Shared<AnimatedState>& state : {states.hover, states.buttonDown, states.focus,
                                             states.selected, states.disabled, states.flash})
    state->anim->Subscribe({this, [this](float) { WriteLift(); }});
  // The pulse owns x and y and WriteLift owns z. Each reads back the axes it does not own, so the
  // two subscribers to the flash do not undo each other.
  states.flash->anim->Subscribe({this, [this](float l) {
                                   const Ref<Transform> plate = graphic->transform;
                                   const float pulse = Lerp(1.0f, 1.05f, l);
                                   plate->SetLocalScale({pulse, pulse, plate->LocalScale().z});
                                 }});

  if (offsetTransform) {
    // The resting place is read once, before any offset is applied; the animator then works in
    // offsets from it, so a target of zero means back at rest.
    defaultPos = offsetTransform->LocalPosition();
    posAnim = TargetAnimator<Vec3>::Create(
        {this, [this] { return offsetTransform->LocalPosition() - defaultPos; }},
        {this, [this](Vec3 offset) { offsetTransform->SetLocalPosition(defaultPos + offset); }},
        stateRoot, LerpTowards3(20, 0.2f), "PolygonAnimator.posAnim");
    // Press and hover write the same target, so whichever handler fires last decides it.
    states.buttonDown->OnChange.Add(
        this, [this](bool on) { posAnim->SetTarget(on ? Vec3{0, -2, 0} : Vec3{0}); });
    states.hover->OnChange.Add(
        this, [this](bool on) { posAnim->SetTarget(on ? Vec3{0, hoverOffset, 0} : Vec3{0}); });
  }

  defaultGraphicPos = graphic->transform->LocalPosition();
  graphicPosAnim = TargetAnimator<Vec3>::Create(
      {this, [this] { return graphic->transform->LocalPosition() - defaultGraphicPos; }},
      {this,
       [this](Vec3 offset) { graphic->transform->SetLocalPosition(defaultGraphicPos + offset); }},
      stateRoot, LerpTowards3(20, 0.2f), "PolygonAnimator.graphicPosAnim");

  if (selectGraphic) {
    focusOpen = LerpTowards(24, 0);
    focusClose = LerpTowards(14, 0.2f);
    focusAnim = TargetAnimator<float>::Create({this, [this] { return focusLerp; }},
                                              {this, &Self::WriteFocusOutline}, stateRoot,
                                              focusOpen, "PolygonAnimator.focusAnim");
    focusAnim->SetCurrent(0);
    const auto focusClosed = [this] { selectGraphic->sceneObject->SetActive(false); };
    // The outline has to be active before it opens, and is hidden only once the closing run is
    // done; hiding it at once would cut off the shrinking.
    states.focus->OnChange.Add(this, [this, focusClosed](bool on) {
      if (on) {
        selectGraphic->sceneObject->SetActive(true);
        focusAnim->SetTarget(1, {.rule = focusOpen});
      } else {
        focusAnim->SetTarget(0, {.onDone = {this, focusClosed}, .rule = focusClose});
      }
    });
    // Starts hidden; applying the clickable's state further down opens it if the control already
    // has focus.
    focusClosed();
  }
  states.focus->OnChange.Add(
      this, [this](bool on) { graphicPosAnim->SetTarget(on ? Vec3{0, 1, 0} : Vec3{0}); });

  const Ref<UIClickable> clickable = GetComponent<UIClickable>();
  if (!clickable) throw std::logic_error("a polygon animator needs a clickable beside it");
  clickable->onStateChanged.Add(this, &Self::Clickable_onStateChanged);
  clickable->onSelectedChanged.Add(this, &Self::Clickable_onSelectedChanged);
  clickable->onFlash.Add(this, &Self::Flash);
  clickable->onDisabledChanged.Add(this, [this](bool on) { states.disabled->SetActive(on); });
  // The callbacks report changes, so the present state is pulled here, after the listeners above
  // are in place to react to it.
  Clickable_onStateChanged(clickable->GetState());
  states.selected->SetActive(clickable->Selected());
  states.disabled->SetActive(clickable->Disabled());
  clickable->onClick.Add(this, [this] {
    if (!states.focus->IsActive()) return;
    // The plate jumps to -1, and setting the same target again sends it back, to 1 while focus
    // holds. The outline likewise restarts from 1.1, slightly past open.
    graphicPosAnim->SetCurrent({0, -1, 0});
    graphicPosAnim->SetTarget(graphicPosAnim->Target());
    if (focusAnim) {
      focusAnim->SetCurrent(1.1f);
      focusAnim->SetTarget(focusAnim->Target());
    }
  });
  clickable->onClickFailed.Add(this, [this] {
    graphicPosAnim->SetCurrent({0, -2, 0});
    graphicPosAnim->SetTarget(graphicPosAnim->Target());
  });
}

void PolygonAnimator::WriteLift() {
  const float h = states.hover->value, b = states.buttonDown->value, f = states.focus->value,
              s = states.selected->value, d = states.disabled->value, l = states.flash->value;
  // At rest this is 1; hover alone gives 1.2, and hover with selected 1.5. Disabling removes the
  // hover term, shrinks the others and lowers the floor: selected and disabled give 0.3 * 0.4 +
  // 0.7 = 0.82. A full flash overrides it all with 1.5.
  const float base =
      (h * Lerp(0.2f, 0.0f, d) + b * 0.1f + f * 0.2f + s * 0.3f) * Lerp(1.0f, 0.4f, d) +
      Lerp(1.0f, 0.7f, d);
  const Ref<Transform> plate = graphic->transform;
  const Vec3 scale = plate->LocalScale();
  plate->SetLocalScale({scale.x, scale.y, Lerp(base, 1.5f, l)});
}

void PolygonAnimator::WriteFocusOutline(float open) {
  // focusAnim reads its current value back from here, so each write must be kept.
  focusLerp = open;
  const Vec2 corner = selectGraphic->GetRect().Min();
  const Vec2 closed{ClosedScale(corner.x), ClosedScale(corner.y)};
  // Values above 1 overshoot: with a closed scale of 0.8, an `open` of 1.1 gives 0.8 * -0.1 + 1.1
  // = 1.02.
  const Vec2 scale = closed * (1 - open) + Vec2(1) * open;
  selectGraphic->transform->SetLocalScale({scale, 1});
}

void PolygonAnimator::OnRectChanged() {
  // The closed scale is derived from the rectangle, so it changes with it. There is no animator
  // without a focus outline or before initialization.
  if (focusAnim) focusAnim->Update();
}

void PolygonAnimator::Push(Vec2 offset) {
  if (!posAnim) throw std::logic_error("a polygon animator pushes only its offset transform");
  posAnim->SetCurrent(posAnim->Current() + Vec3{offset, 0});
  posAnim->SetTarget(posAnim->Target());
}

void PolygonAnimator::Clickable_onStateChanged(UIInteractable::State state) {
  states.Apply(state, sceneObject->Name());
}

void PolygonAnimator::Clickable_onSelectedChanged(bool value) { states.selected->SetActive(value); }

}  // namespace skerwind
