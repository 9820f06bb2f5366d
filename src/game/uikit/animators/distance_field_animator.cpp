#include "game/uikit/animators/distance_field_animator.h"

#include "engine/canvas/canvas_group.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "game/input/menus/ui_navigable.h"
#include "game/uikit/graphics/color_modifiers.h"
#include "game/uikit/graphics/distance_field_settings.h"

namespace skerwind {

DECLARE(DistanceFieldAnimator) {
  FIELDS(focusImage, mainImage, shadowImage, disableDim, hsv, hoverOffset);
  OPERATIONS(Toggle, ToggleColorModifier, Flash);
}

void DistanceFieldAnimator::MaybeInitialize() {
  if (initialized) return;
  initialized = true;
  if (!mainImage) throw std::logic_error("a distance-field animator needs its main image");

  const auto make = [&](const char* name, bool active, bool exclusive) {
    return AnimatedState::Create(name, stateRoot, {.active = active, .exclusive = exclusive});
  };
  _none = make("none", true, true);
  _hover = make("Hover", false, true);
  _buttonDown = make("ButtonDown", false, true);
  _focus = make("Focus", false, true);
  _selected = make("Selected", false, false);
  _disabled = make("Disabled", false, false);
  _flash = make("Flash", false, false);
  const Ref<ColorModifier> colorModifier = mainImage->GetComponent<ColorModifier>();
  if (colorModifier) _modifyColor = make("ModifyColor", false, false);

  for (const Shared<AnimatedState>& state :
       {_hover, _buttonDown, _focus, _selected, _disabled, _flash})
    state->anim->Subscribe({this, [this] { WriteHeight(); }});
  _flash->anim->Subscribe({this, [this](float l) {
                             const Ref<Transform> face = mainImage->transform;
                             const Vec3 scale = face->LocalScale();
                             face->SetLocalScale({1 + 0.05f * l, 1 + 0.05f * l, scale.z});
                           }});

  if (hsv) {
    _disabled->anim->Subscribe({this, [this](float d) {
                                  hsv->value(1 - 0.3f * d);
                                  hsv->saturation(1 - 0.6f * d);
                                }});
  }

  restPosition = mainImage->transform->LocalPosition();
  posAnim = TargetAnimator<Vec3>::Create(
      {this, [this] { return mainImage->transform->LocalPosition() - restPosition; }},
      {this,
       [this](Vec3 offset) { mainImage->transform->SetLocalPosition(restPosition + offset); }},
      stateRoot, LerpTowards3(20, 0.2f), "DistanceFieldAnimator.posAnim");

  _buttonDown->OnChange.Add(this, [this](bool on) { Retarget(on ? Vec3{0, -2, 0} : Vec3{0}); });
  _hover->OnChange.Add(this, [this](bool on) { Retarget(on ? Vec3{0, hoverOffset, 0} : Vec3{0}); });
  _focus->OnChange.Add(this, [this](bool on) { Retarget(on ? Vec3{0, hoverOffset, 0} : Vec3{0}); });

  if (focusImage) {
    defaultFraction = focusImage->fraction();
    _focus->Subscribe({this, &Self::OnFocusActivity}, {this, &Self::OnFocusValue});
  }

  if (colorModifier) {
    _modifyColor->Subscribe({this, [colorModifier](bool on) { colorModifier->SetEnabled(on); }},
                            {this, [colorModifier](float m) { colorModifier->alpha(m); }});
  }

  if (disableDim) {
    _disabled->anim->Subscribe({this, [this](float d) { disableDim->SetAlpha(1 - 0.5f * d); }});
  }

  if (const Ref<UIClickable> clickable = GetComponent<UIClickable>()) {
    clickable->onStateChanged.Add(this, &Self::Clickable_onStateChanged);
    clickable->onSelectedChanged.Add(this, &Self::Clickable_onSelectedChanged);
    clickable->onFlash.Add(this, &Self::Flash);
    clickable->onDisabledChanged.Add(this, [this](bool on) { _disabled->SetActive(on); });
    _disabled->SetActive(clickable->Disabled());
    _selected->SetActive(clickable->Selected());
    clickable->onClick.Add(this, [this] {
      if (_focus->IsActive()) Bump();
    });
    clickable->onClickFailed.Add(this, &Self::Bump);
  } else {
    const Ref<UINavigable> navigable = GetComponent<UINavigable>();
    if (!navigable)
      throw std::logic_error(
          "a distance-field animator needs a clickable or a navigable beside it");
    navigable->OnFocusChanged().Add(this, [this](bool on) { _focus->SetActive(on); });
  }
}

void DistanceFieldAnimator::WriteHeight() {
  const float h = _hover->value, b = _buttonDown->value, f = _focus->value, s = _selected->value,
              d = _disabled->value, l = _flash->value;
  const float base = 1 + h * (0.2f * (1 - d)) + b * 0.1f + f * 0.2f + s * 0.3f;
  const float height = base + (1.5f - base) * l;
  const Ref<Transform> face = mainImage->transform;
  const Vec3 scale = face->LocalScale();
  face->SetLocalScale({scale.x, scale.y, height});
}

void DistanceFieldAnimator::OnFocusActivity(bool active) {
  focusImage->sceneObject->SetActive(active);
}

void DistanceFieldAnimator::OnFocusValue(float value) {
  const float mainFraction = mainImage->fraction();
  const float fraction = mainFraction + (defaultFraction - mainFraction) * value;
  focusImage->fraction(fraction);
  if (shadowImage) shadowImage->fraction(fraction);
  if (const Ref<Graphic> graphic = focusImage->GetGraphic()) graphic->SetAlpha(value);
}

void DistanceFieldAnimator::Toggle() { _disabled->SetActive(!_disabled->IsActive()); }

void DistanceFieldAnimator::ToggleColorModifier() {
  if (_modifyColor) _modifyColor->SetActive(!_modifyColor->IsActive());
}

void DistanceFieldAnimator::Flash() {
  _flash->anim->SetCurrent(1);
  _flash->anim->SetTarget(0, {.delay = 0.05f});
}

void DistanceFieldAnimator::Push(Vec2 offset) {
  posAnim->SetCurrent(posAnim->Current() + Vec3{offset.x, offset.y, 0});
  posAnim->SetTarget(posAnim->Target());
}

void DistanceFieldAnimator::Clickable_onStateChanged(UIInteractable::State state) {
  switch (state) {
    case UIInteractable::State::None:
      _none->SetActive(true);
      return;
    case UIInteractable::State::Hover:
      _hover->SetActive(true);
      return;
    case UIInteractable::State::PointerButtonDown:
      _buttonDown->SetActive(true);
      return;
    case UIInteractable::State::Focus:
      _focus->SetActive(true);
      return;
  }
  Log::Error("Unhandled state: {} ({})", EnumName(state), sceneObject->Name());
}

void DistanceFieldAnimator::Clickable_onSelectedChanged(bool value) { _selected->SetActive(value); }

void DistanceFieldAnimator::Update() { stateRoot.Update(); }

void DistanceFieldAnimator::OnDestroy() { stateRoot.OnDestroy(); }

}  // namespace skerwind
