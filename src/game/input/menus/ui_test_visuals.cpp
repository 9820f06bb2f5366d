/*
 * Tints a graphic as a clickable changes state, and separately turns consumed stick directions
 * into step events. Each state change stops the running fade and starts the next from the colour
 * reached so far, so the two do not fight over the graphic. The second component does not depend
 * on the first; it listens to the navigable on its own object.
 */
#include "game/input/menus/ui_test_visuals.h"

#include "engine/canvas/graphics/graphic.h"
#include "engine/core/time.h"
#include "game/input/menus/ui_navigable.h"

namespace skerwind {
namespace {

[[noreturn]] void Unrecognised(UIInteractable::State state) {
  throw std::logic_error(fmt::format("Unrecognised state ({})", static_cast<int>(state)));
}

}  // namespace

DECLARE(UITestVisuals) {
  FIELDS(targetGraphic, normalColor, hoverColor, focusColor, pointerDownColor);
}

void UITestVisuals::OnCreate() {
  if (!targetGraphic) targetGraphic = GetComponentInChildren<Graphic>();
  clickable = GetComponent<UIClickable>();
  if (clickable) clickable->onStateChanged.Add(this, &Self::OnStateChanged);
}

void UITestVisuals::OnEnable() {
  // No fade here: the colour is brought in line at once with the state the clickable has now.
  if (clickable) SetColor(clickable->GetState());
}

void UITestVisuals::OnStateChanged(UIInteractable::State state) {
  StopAllRoutines();
  if (sceneObject->IsActiveInHierarchy()) {
    DoFade(state);
  } else {
    SetColor(state);
  }
}

void UITestVisuals::SetColor(Color color) {
  if (targetGraphic) targetGraphic->SetColor(color);
}

void UITestVisuals::DoFade(UIInteractable::State state) {
  StartRoutine(FadeTo(GetTargetColor(state), GetTransitionTime(state)));
}

Routine<> UITestVisuals::FadeTo(Color target, float seconds) {
  if (!targetGraphic) co_return;
  const Color start = targetGraphic->GetColor();
  // Time starts at one frame's delta, so the first step already shows. With 0.1 seconds and steady
  // frames of 0.04, it sets 40 percent, then 80, and the third frame leaves the loop and sets the
  // target exactly.
  for (float t = Time::UnscaledDelta(); t < seconds; t += Time::UnscaledDelta()) {
    targetGraphic->SetColor(Lerp(start, target, t / seconds));
    co_yield NextFrame{};
  }
  targetGraphic->SetColor(target);
  co_yield NextFrame{};
}

Color UITestVisuals::GetTargetColor(UIInteractable::State state) const {
  switch (state) {
    case UIInteractable::State::None:
      return normalColor;
    case UIInteractable::State::Hover:
      return hoverColor;
    case UIInteractable::State::PointerButtonDown:
      return pointerDownColor;
    case UIInteractable::State::Focus:
      return focusColor;
  }
  // Reached only by a value outside the four states; it throws, so no return has to follow.
  Unrecognised(state);
}

float UITestVisuals::GetTransitionTime(UIInteractable::State state) {
  switch (state) {
    case UIInteractable::State::None:
    case UIInteractable::State::Focus:
      return 0.1f;
    case UIInteractable::State::Hover:
      return 0.2f;
    case UIInteractable::State::PointerButtonDown:
      return 0.05f;
  }
  Unrecognised(state);
}

DECLARE(UITweakHandler) {
  FIELDS(onHorizontalDecrementEvent, onHorizontalIncrementEvent, onHorizontalChange,
         onVerticalDecrementEvent, onVerticalIncrementEvent, onVerticalChange);
}

void UITweakHandler::OnCreate() {
  GetComponent<IUINavigable>()->OnConsumedNavigation().Add(this, &Self::OnConsumedNavigation);
}

void UITweakHandler::OnDestroy() {
  // Looked up again and checked, as the navigable may have gone before this component.
  if (const Ref<IUINavigable> navigable = GetComponent<IUINavigable>())
    navigable->OnConsumedNavigation().RemoveAllOf(this);
}

// The stronger axis decides and the other is dropped: (0.8, -0.6) sends +1 to onHorizontalChange,
// then fires the increment event.
void UITweakHandler::OnConsumedNavigation(Vec2 direction) {
  if (UIHelpers::IsVertical(direction)) {
    onVerticalChange(ToInt(direction.y));
    (direction.y > 0 ? onVerticalIncrementEvent : onVerticalDecrementEvent)();
  } else {
    onHorizontalChange(ToInt(direction.x));
    (direction.x > 0 ? onHorizontalIncrementEvent : onHorizontalDecrementEvent)();
  }
}

}  // namespace skerwind
