/*
 * Keeps a row of pooled buttons in step with one squad's active abilities and moves the focus
 * along it. Init must run before Setup, and Setup only adds buttons, so Clear has to come between
 * two squads. The focus itself is not stored here: GetActiveButtonIdx finds it by asking each
 * button, and the other methods change it through ActiveAbilityButton::SetCurrent. Hidden buttons
 * stay in the row, so its indices do not always match what the player sees.
 */
#include "game/hud/abilities/active_ability_button_container.h"

#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/debug/scoped_profiler.h"
#include "game/heroes/abilities/joystick_move_ability.h"
#include "game/hud/abilities/active_ability_button.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_upgrade_manager.h"

namespace skerwind {

DECLARE(ActiveAbilityButtonContainer) {}

void ActiveAbilityButtonContainer::Init() {
  buttonPool.Init(GetComponentsInChildren<ActiveAbilityButton>(Inactive::Include));
  buttonPool.ExpandTo(kPoolSize);
}

// Upgrades that are not active abilities are passed over, so the row may be shorter than the
// squad's list of upgrades.
void ActiveAbilityButtonContainer::Setup(Ref<IslandUIManager> islandUiManager,
                                         Ref<EnglishSquad> squad) {
  if (!squad || !squad->upgradeManager) return;
  for (const Ref<UpgradeComponent>& upgrade : *squad->upgradeManager) {
    const Ref<ActiveAbility> ability = upgrade.As<ActiveAbility>();
    if (!ability) continue;
    const Ref<ActiveAbilityButton> button = CreateButtonFor(islandUiManager, ability);
    if (ability.As<JoystickMoveAbility>()) moveButton = button;
  }
}

Ref<ActiveAbilityButton> ActiveAbilityButtonContainer::CreateButtonFor(
    Ref<IslandUIManager> islandUiManager, Ref<ActiveAbility> ability) {
  ScopedProfiler scope("ActiveAbilityButtonContainer.CreateButtonFor()");
  Ref<ActiveAbilityButton> button;
  {
    ScopedProfiler getInstance("GetInstance");
    button = buttonPool.GetInstance();
  }
  {
    ScopedProfiler setup("SetupButton");
    button->SetupButton(islandUiManager, ability);
  }
  // A button taken from the pool may still sit at its former place among its siblings. Moving it
  // to the end keeps the order on screen equal to the order of buttons().
  button->transform->SetSiblingIndex(button->transform->Parent()->ChildCount());
  return button;
}

void ActiveAbilityButtonContainer::Clear() {
  if (buttonPool.IsInitialized()) buttonPool.ReturnAll();
  // Without this, FocusDefault could give the focus to a button that is back in the pool.
  moveButton = {};
}

// The index counts hidden buttons too, unlike the one Select takes.
int ActiveAbilityButtonContainer::GetActiveButtonIdx() const {
  const std::vector<Ref<ActiveAbilityButton>>& row = buttons();
  for (int i = 0; i < std::ssize(row); ++i) {
    if (row[i] && row[i]->HasFocus()) return i;
  }
  return -1;
}

Ref<ActiveAbilityButton> ActiveAbilityButtonContainer::GetActiveButton() const {
  const int idx = GetActiveButtonIdx();
  return idx < 0 ? Ref<ActiveAbilityButton>() : buttons()[idx];
}

void ActiveAbilityButtonContainer::Navigate(float direction) {
  const int current = GetActiveButtonIdx();
  if (current < 0) {
    FocusDefault();
    return;
  }
  const std::vector<Ref<ActiveAbilityButton>>& row = buttons();
  const int n = static_cast<int>(row.size());
  const int step = direction > 0 ? 1 : -1;
  // Tries each other button once and never the current one, so the focus stays put if no other can
  // be shown. With four buttons and the focus on 0, a step to the left gives (-1 + 4) % 4 = 3,
  // then 2, then 1.
  for (int k = 1; k < n; ++k) {
    // Kept positive for a step to the left: the C++ remainder of a negative number is negative.
    const int candidate = ((current + k * step) % n + n) % n;
    if (row[candidate]->CanDisplay()) {
      ActiveAbilityButton::SetCurrent(row[candidate]);
      return;
    }
  }
}

void ActiveAbilityButtonContainer::Select(int idx) {
  int shown = 0;
  for (const Ref<ActiveAbilityButton>& button : buttons()) {
    if (!button->CanDisplay()) continue;
    // Only shown buttons are counted. If the second of three is hidden, idx 1 skips the first,
    // whose count is 0, and picks the third, whose count is 1.
    if (shown++ != idx) continue;
    ActiveAbilityButton::SetCurrent(button->HasFocus() ? Ref<Component>() : Ref<Component>(button));
    return;
  }
  SoundWrapper::PostEvent(SoundID::uiError);
}

void ActiveAbilityButtonContainer::FocusDefault() {
  if (moveButton) {
    ActiveAbilityButton::SetCurrent(moveButton);
  } else if (!buttons().empty()) {
    ActiveAbilityButton::SetCurrent(buttons().front());
  }
}

void ActiveAbilityButtonContainer::UpdateVisibility() {
  for (const Ref<ActiveAbilityButton>& button : buttons()) {
    const bool show = button->CanDisplay();
    // This runs every frame, so SetActive is called only when the state really changes.
    if (button->sceneObject->IsActiveSelf() != show) button->sceneObject->SetActive(show);
  }
}

}  // namespace skerwind
