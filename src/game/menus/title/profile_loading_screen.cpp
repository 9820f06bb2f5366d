/*
 * Switches the one registered loading screen on and off through a static call, with a shared flag
 * that remembers the last request.
 */
#include "game/menus/title/profile_loading_screen.h"

#include "engine/core/scene_object.h"

namespace skerwind {

DECLARE(ProfileLoadingScreen) {}
DECLARE(DummyMenu) {}

void ProfileLoadingScreen::OnGameAwake() {
  _instance = this;
  showing = false;
}

void ProfileLoadingScreen::OnDestroy() {
  // A screen that has since been replaced must not clear its successor's registration.
  if (_instance == this) {
    _instance = {};
    showing = false;
  }
  UIMenu::OnDestroy();
}

void ProfileLoadingScreen::Show(bool show) {
  if (show == showing || !_instance) return;
  showing = show;
  _instance->sceneObject->SetActive(show);
}

}  // namespace skerwind
