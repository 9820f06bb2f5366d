/*
 * Turns the first input player's actions into calls on the ability row, and keeps the d-pad hint
 * in step with the controller and the settings. Init subscribes to everything once; after that,
 * Acts decides whether a press reaches the row. The hint has two independent sides:
 * UpdateDpadVisibility decides whether it is shown, while OnNavigate displaces it and Update
 * brings it back.
 */
#include "game/hud/abilities/active_ability_ui_controller.h"

#include <array>

#include "engine/canvas/graphics/canvas_image.h"
#include "engine/core/time.h"
#include "engine/input/input_player.h"
#include "game/hud/abilities/active_ability_button_container.h"
#include "game/hud/island/squad_banner_manager.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/gamepad_icon_collection.h"
#include "game/input/menus/ui_manager.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"

namespace skerwind {

DECLARE(ActiveAbilityUIController) {
  FIELDS(abilities, dpadPrompt, dpadPromptAnim, dpadPromptImage);
}

InputMapActionReference& ActiveAbilityUIController::uiHorizontal() {
  // Made on first use and shared by all controllers, like the actions in directSelect.
  static InputMapActionReference action("NavigateAbilities");
  return action;
}

InputMapActionReference& ActiveAbilityUIController::directSelect(int idx) {
  static std::array<InputMapActionReference, 6> actions{
      InputMapActionReference("ActiveAbility1"), InputMapActionReference("ActiveAbility2"),
      InputMapActionReference("ActiveAbility3"), InputMapActionReference("ActiveAbility4"),
      InputMapActionReference("ActiveAbility5"), InputMapActionReference("ActiveAbility6")};
  // Takes 0 to 5 for the actions numbered 1 to 6; at() throws for anything else.
  return actions.at(idx);
}

void ActiveAbilityUIController::Init(Ref<SquadSelectedBanner> banner,
                                     Ref<ActiveAbilityButtonContainer> row) {
  // Without a banner bannerOpen stays false, so the subscriptions below never move the focus.
  if (banner) {
    banner->onOpen.Add(this, &ActiveAbilityUIController::Banner_onOpen);
    banner->onClose.Add(this, &ActiveAbilityUIController::Banner_onClose);
  }
  abilities = row;
  InputPlayer& player = InputPlayer::Get(0);
  player.OnButtonDown(uiHorizontal()).Add(this, &ActiveAbilityUIController::OnNavigate);
  // Both directions share one handler, which tells them apart by the sign of the value.
  player.OnNegativeButtonDown(uiHorizontal()).Add(this, &ActiveAbilityUIController::OnNavigate);
  for (int i = 0; i < 6; ++i) {
    // The lambda copies i, so each action keeps its own index after the loop has moved on. The
    // button's value is not needed.
    player.OnButtonDown(directSelect(i)).Add(this, [this, i](float) { OnSelectAbility(i); });
  }
  UserSettings::onUpdated.Add(this, [this](UserSettings&) { UpdateDpadVisibility(); });
  InputHelpers::onControllerTypeChanged.Add(this,
                                            &ActiveAbilityUIController::OnControllerTypeChanged);
  // The events report only later changes, so the starting state is set by hand. Calling
  // OnControllerTypeChanged would not do it, as that returns early while the banner is closed.
  UpdateDpadVisibility();
  SetIcons();
}

void ActiveAbilityUIController::Banner_onOpen() {
  // Has to be set before the next call, which does nothing unless Acts is true. That call also
  // catches up with a change of controller made while the banner was closed.
  bannerOpen = true;
  OnControllerTypeChanged(InputHelpers::GetControllerType());
  // OnNavigate displaces the hint even while the banner is closed; such a leftover must not play
  // out on opening.
  if (dpadPromptAnim) dpadPromptAnim->SetLocalPosition(Vec3(0));
}

void ActiveAbilityUIController::Banner_onClose() { bannerOpen = false; }

void ActiveAbilityUIController::OnControllerTypeChanged(ControllerType type) {
  if (!Acts()) return;
  // A pad in hand arms the move cursor as soon as the banner opens.
  if (type == ControllerType::Joystick && abilities && abilities->GetActiveButtonIdx() < 0)
    abilities->FocusDefault();
  UpdateDpadVisibility();
  SetIcons();
}

void ActiveAbilityUIController::UpdateDpadVisibility() {
  if (!dpadPrompt) return;
  const Shared<UserSettings>& settings = Profile::userSettings;
  // Settings that are not there yet count as the Classic layout.
  const bool classic = !settings || settings->gamepadLayout == UserSettings::GamepadLayout::Classic;
  dpadPrompt->SetActive(InputHelpers::ControllerTypeIs(ControllerType::Joystick) && classic);
}

void ActiveAbilityUIController::SetIcons() {
  const Ref<UIManager> ui = UIManager::Instance();
  const Ref<GamepadIconCollection> icons = ui ? ui->GetIconCollection() : nullptr;
  if (dpadPromptImage && icons) dpadPromptImage->SetSprite(icons->dPadLeftRight);
}

void ActiveAbilityUIController::OnNavigate(float value) {
  // Reduces the value to a full step either way, so how hard the stick is pushed does not matter.
  // Zero counts as right.
  const float direction = value >= 0 ? 1.0f : -1.0f;
  if (Acts() && abilities) abilities->Navigate(direction);
  if (dpadPromptAnim) dpadPromptAnim->SetLocalPosition(Vec3(kNudge * direction, 0, 0));
}

void ActiveAbilityUIController::OnSelectAbility(int idx) {
  if (Acts() && abilities) abilities->Select(idx);
}

void ActiveAbilityUIController::Update() {
  if (!dpadPromptAnim) return;
  const Vec3 at = dpadPromptAnim->LocalPosition();
  if (at == Vec3(0)) return;
  // Unscaled time lets the hint return even when the game's clock is slowed or stopped. From 3
  // units away at 20 units a second it takes 0.15 seconds.
  dpadPromptAnim->SetLocalPosition(MoveTowards(at, Vec3(0), kReturnSpeed * Time::UnscaledDelta()));
}

}  // namespace skerwind
