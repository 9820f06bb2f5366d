/*
 * Wraps the credits roll in a menu. Opening it subscribes to the roll's completion and schedules
 * the start, completion closes the menu, and closing undoes both. The object stays inactive from
 * game awake until it is opened.
 */
#include "game/menus/credits/credits_container_ui.h"

#include "engine/core/scene_object.h"
#include "game/menus/credits/credits_ui.h"
#include "game/render/canvas/ui_visibility.h"

namespace skerwind {

DECLARE(CreditsContainerUI) { OPERATIONS(StartCredits); }
DECLARE(MainMenuCredits) {}

void CreditsContainerUI::Show() {
  if (instance) instance->OpenMenu();
}

void CreditsContainerUI::OnGameAwake() {
  instance = this;
  visibility = GetComponentInChildren<IUIVisibility>(Inactive::Include);
  if (visibility) visibility->SetVisible(false, true);
  sceneObject->SetActive(false);
}

void CreditsContainerUI::OnDestroy() {
  // The check keeps a destroyed menu from clearing an instance that another one has since set.
  if (instance == this) instance = {};
  CreditsUI::onCreditsComplete.RemoveAllOf(this);
  UIMenu::OnDestroy();
}

void CreditsContainerUI::OpenMenu() {
  sceneObject->SetActive(true);
  UIMenu::OpenMenu();
  CreditsUI::onCreditsComplete.Add(this, &Self::CloseOnComplete);
  CallAfter(kStartDelay, &Self::StartCredits);
}

void CreditsContainerUI::StartCredits() { CreditsUI::Roll(CreditsUI::TextAlign::Center, kWhite); }

void CreditsContainerUI::OnGainedFocus() {
  if (visibility) visibility->SetVisible(true);
  UIMenu::OnGainedFocus();
}

void CreditsContainerUI::CloseMenu() {
  // Closed within the start delay, the menu would otherwise still set the roll going afterwards.
  CancelCalls(&Self::StartCredits);
  CreditsUI::Cancel();
  CreditsUI::onCreditsComplete.RemoveAllOf(this);
  if (visibility) visibility->SetVisible(false);
  UIMenu::CloseMenu();
}

}  // namespace skerwind
