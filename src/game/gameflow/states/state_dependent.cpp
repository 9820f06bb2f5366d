/*
 * Passes changes of the rules' answer on to visibility, or to the object's active flag.
 */
#include "game/gameflow/states/state_dependent.h"

#include "game/render/canvas/ui_visibility.h"

namespace skerwind {

DECLARE(StateDependent) {}

void StateDependent::OnGameAwake() {
  // Fetched before the base call, which already reports the first answer through OnActiveChange.
  visibility = GetComponent<IUIVisibility>();
  StateListener::OnGameAwake();
  Snap();
}

void StateDependent::OnActiveChange(bool isActive) {
  if (visibility) {
    visibility->SetVisible(isActive, false);
  } else {
    sceneObject->SetActive(isActive);
  }
}

void StateDependent::Snap() {
  if (visibility) visibility->SetVisible(IsActive(), true);
}

}  // namespace skerwind
