/*
 * Turns a control's events into eased states and those states into the look of its distance-field
 * face. `MaybeInitialize` makes the states, subscribes the writers and binds to a clickable, or
 * failing that to a navigable, which supplies focus only. Afterwards an event just activates a
 * state or shifts `posAnim`, and `Update` advances `stateRoot`, under which they were all made.
 * The face's scale is shared: x and y hold its size and z its height, so each writer keeps the
 * other's part.
 */
#include "game/uikit/animators/distance_field_animator.h"

#include "engine/canvas/canvas_group.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "game/input/menus/ui_navigable.h"
#include "game/render/canvas/distance_field_settings.h"
#include "game/uikit/graphics/color_modifiers.h"

namespace skerwind {

DECLARE(DistanceFieldAnimator) {
  FIELDS(focusImage, mainImage, shadowImage, disableDim, hsv, hoverOffset);
  OPERATIONS(Toggle, ToggleColorModifier, Flash);
}

void DistanceFieldAnimator::MaybeInitialize() {
  if (initialized) return;
  initialized = true;
  if (!mainImage) throw std::logic_error("a distance-field animator needs its main image");

  states.Create(stateRoot, LerpTowards::Standard());
  const Ref<ColorModifier> colorModifier = mainImage->GetComponent<ColorModifier>();
  if (colorModifier)
    _modifyColor =
        AnimatedState::Create("ModifyColor", stateRoot, {.active = false, .exclusive = false});

  // The height depends on all six values together, so a change in any of them recomputes it whole.
  // `none` adds nothing to it and is left out.
  for (const Shared<AnimatedState>& state : {states.hover, states.buttonDown, states.focus,
                                             states.selected, states.disabled, states.flash})
    state->anim->Subscribe({this, [this] { WriteHeight(); }});
  // A full flash swells the face by 5%, to 1.05. It keeps z, which `WriteHeight` owns.
  states.flash->anim->Subscribe({this, [this](float l) {
                                   const Ref<Transform> face = mainImage->transform;
                                   const Vec3 scale = face->LocalScale();
                                   face->SetLocalScale({1 + 0.05f * l, 1 + 0.05f * l, scale.z});
                                 }});

  if (hsv) {
    // Fully disabled leaves a value of 0.7 and a saturation of 0.4.
    states.disabled->anim->Subscribe({this, [this](float d) {
                                        hsv->value(1 - 0.3f * d);
                                        hsv->saturation(1 - 0.6f * d);
                                      }});
  }

  // Taken before anything moves the face. `posAnim` works in offsets from this point, so a target
  // of 0 means the place where the control was laid out.
  restPosition = mainImage->transform->LocalPosition();
  posAnim = TargetAnimator<Vec3>::Create(
      {this, [this] { return mainImage->transform->LocalPosition() - restPosition; }},
      {this,
       [this](Vec3 offset) { mainImage->transform->SetLocalPosition(restPosition + offset); }},
      stateRoot, LerpTowards3(20, 0.2f), "DistanceFieldAnimator.posAnim");

  // These three handlers share one target and the last call wins. When one state replaces another,
  // the old one's "off" has to arrive before the new one's "on", or the face would settle at 0
  // instead of the new offset.
  states.buttonDown->OnChange.Add(this,
                                  [this](bool on) { Retarget(on ? Vec3{0, -2, 0} : Vec3{0}); });
  states.hover->OnChange.Add(this,
                             [this](bool on) { Retarget(on ? Vec3{0, hoverOffset, 0} : Vec3{0}); });
  states.focus->OnChange.Add(this,
                             [this](bool on) { Retarget(on ? Vec3{0, hoverOffset, 0} : Vec3{0}); });

  if (focusImage) {
    // Read before `OnFocusValue` first overwrites the ring's fraction; it is the fully open size.
    defaultFraction = focusImage->fraction();
    states.focus->Subscribe({this, &Self::OnFocusActivity}, {this, &Self::OnFocusValue});
  }

  if (colorModifier) {
    _modifyColor->Subscribe({this, [colorModifier](bool on) { colorModifier->SetEnabled(on); }},
                            {this, [colorModifier](float m) { colorModifier->alpha(m); }});
  }

  if (disableDim) {
    states.disabled->anim->Subscribe(
        {this, [this](float d) { disableDim->SetAlpha(1 - 0.5f * d); }});
  }

  if (const Ref<UIClickable> clickable = GetComponent<UIClickable>()) {
    clickable->onStateChanged.Add(this, &Self::Clickable_onStateChanged);
    clickable->onSelectedChanged.Add(this, &Self::Clickable_onSelectedChanged);
    clickable->onFlash.Add(this, &Self::Flash);
    clickable->onDisabledChanged.Add(this, [this](bool on) { states.disabled->SetActive(on); });
    // The events report changes only, so the present disabled and selected values are copied here.
    states.disabled->SetActive(clickable->Disabled());
    states.selected->SetActive(clickable->Selected());
    // A click bumps the face only while focus is the active look, whereas a failed click bumps it
    // in any state.
    clickable->onClick.Add(this, [this] {
      if (states.focus->IsActive()) Bump();
    });
    clickable->onClickFailed.Add(this, &Self::Bump);
  } else {
    const Ref<UINavigable> navigable = GetComponent<UINavigable>();
    if (!navigable)
      throw std::logic_error(
          "a distance-field animator needs a clickable or a navigable beside it");
    navigable->OnFocusChanged().Add(this, [this](bool on) { states.focus->SetActive(on); });
  }
}

// Hover lifts a face to 1.2, but a disabled one not at all, as the factor 1 - d removes it. A
// flash then blends from that base towards 1.5: at base 1.2 and l = 0.5 the height is 1.35. A
// focused and selected face already stands at 1.5, so a flash does not change its height.
void DistanceFieldAnimator::WriteHeight() {
  const float h = states.hover->value, b = states.buttonDown->value, f = states.focus->value,
              s = states.selected->value, d = states.disabled->value, l = states.flash->value;
  const float base = 1 + h * (0.2f * (1 - d)) + b * 0.1f + f * 0.2f + s * 0.3f;
  const float height = base + (1.5f - base) * l;
  const Ref<Transform> face = mainImage->transform;
  const Vec3 scale = face->LocalScale();
  face->SetLocalScale({scale.x, scale.y, height});
}

void DistanceFieldAnimator::OnFocusActivity(bool active) {
  focusImage->sceneObject->SetActive(active);
}

// At 0 the ring has the face's own fraction and is transparent; at 1 it is fully open and opaque.
// With a face at 0.3 and a default of 0.5, halfway gives 0.4. The shadow takes the same fraction,
// so it grows with the ring.
void DistanceFieldAnimator::OnFocusValue(float value) {
  const float mainFraction = mainImage->fraction();
  const float fraction = mainFraction + (defaultFraction - mainFraction) * value;
  focusImage->fraction(fraction);
  if (shadowImage) shadowImage->fraction(fraction);
  if (const Ref<Graphic> graphic = focusImage->GetGraphic()) graphic->SetAlpha(value);
}

void DistanceFieldAnimator::Toggle() { states.ToggleDisabled(); }

void DistanceFieldAnimator::ToggleColorModifier() {
  if (_modifyColor) _modifyColor->SetActive(!_modifyColor->IsActive());
}

void DistanceFieldAnimator::Flash() { states.Flash(); }

// Moves the current offset and keeps the target, so the face returns to where its state wants it.
// A hovered face resting at 1 drops to 0 on a `Bump` and eases back to 1. Pushes that come before
// it has returned add up.
void DistanceFieldAnimator::Push(Vec2 offset) {
  posAnim->SetCurrent(posAnim->Current() + Vec3{offset.x, offset.y, 0});
  posAnim->SetTarget(posAnim->Target());
}

void DistanceFieldAnimator::Clickable_onStateChanged(UIInteractable::State state) {
  states.Apply(state, sceneObject->Name());
}

void DistanceFieldAnimator::Clickable_onSelectedChanged(bool value) {
  states.selected->SetActive(value);
}

void DistanceFieldAnimator::Update() { stateRoot.Update(); }

void DistanceFieldAnimator::OnDestroy() { stateRoot.OnDestroy(); }

}  // namespace skerwind
