/*
 * Links an ability's button focus to the targets shown on the island. While the focus state is
 * active, its updates keep refreshing the targets, and losing focus clears them. Pointer input
 * arrives through a small proxy that forwards it to the ability, where subclasses decide what a
 * tap hits. Whether targets are showing also shapes the button's availability and its message.
 */
#include "game/heroes/abilities/targetable_ability.h"

#include "engine/content/content.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/states/agent_state.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/squads/player/squad_selector.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "UPGRADES/COMMON/TOOLTIPS/NO_TARGETS"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/UnitDeselect"}};
}  // namespace

namespace skerwind {

DECLARE(TargetableAbility) {}

void TargetableAbility::PointerProxy::OnButtonUp(PointerButton, Vec2 screenPos) {
  // A tap that sets the ability off stops here, so the squad stays selected and no deselect sound
  // plays.
  if (ability->HandleScreenSpaceClick(screenPos)) return;
  if (const Ref<SquadSelector> selector = SquadSelector::Instance())
    selector->SelectSquad({}, false);
  SoundWrapper::PostEvent(deselectAudioId);
}

void TargetableAbility::PointerProxy::UpdateHoverTarget(PointerRationalizer::State state,
                                                        Vec2 screenPos) {
  ability->UpdateHoverTarget(state, screenPos);
}

void TargetableAbility::PointerProxy::OverrideCursorTexture(PointerRationalizer::State state,
                                                            Ref<Texture>& texture, Vec2& position) {
  ability->OverrideCursorTexture(state, texture, position);
}

bool TargetableAbility::hasFocus() const { return focus && focus->IsActive(); }

void TargetableAbility::DoSquadSpawnAction_Implementation() {
  ActiveAbility::DoSquadSpawnAction_Implementation();
  // The proxy is made even without a focus state, so pointerCursor() has an object to return after
  // spawn. It keeps a plain pointer back to this ability, which owns it.
  pointerProxy = std::make_unique<PointerProxy>(*this);
  if (!focus) return;
  // Targets follow the focus: shown while it lasts, taken down when the button or the squad lets
  // go.
  focus->OnActivate.Add(this, [this] { MaybeUpdateTargets(); });
  focus->OnDeactivate.Add(this, [this] { ClearTargets(); });
  // Repeating the check on each update brings the targets back once the ability is idle again,
  // without the button having to lose focus first.
  focus->OnUpdate.Add(this, [this] { MaybeUpdateTargets(); });
}

bool TargetableAbility::ShouldUpdateTargets() { return hasFocus() && idle(); }

void TargetableAbility::MaybeUpdateTargets() {
  if (ShouldUpdateTargets()) UpdateTargets();
}

bool TargetableAbility::IsAvailable() const {
  // Without focus it counts as ready, so that its button does not look spent.
  return ActiveAbility::IsAvailable() && (!hasFocus() || isTargeting());
}

std::string TargetableAbility::GetNotificationTerm(std::optional<std::string>& paramName,
                                                   std::optional<std::string>& paramValue) const {
  std::string term = ActiveAbility::GetNotificationTerm(paramName, paramValue);
  // A reason from the base class takes precedence; the lack of targets is reported only when there
  // is none.
  if (term.empty() && !isTargeting()) term = noTargetsToolTipText;
  return term;
}

void TargetableAbility::OnDestroy() {
  // A squad wiped while aiming must leave no cursor of its own on the level's stacks.
  if (islandGameplayManager && islandGameplayManager->cursorManager) {
    // The manager is given raw pointers, so the proxy must leave it before this ability frees it.
    // Either cursor may be absent from the manager, hence the checks before removal.
    const Ref<CursorManager> cursors = islandGameplayManager->cursorManager;
    if (pointerProxy && cursors->Contains(pointerProxy.get())) cursors->Remove(pointerProxy.get());
    if (CursorManager::IJoystickCursor* joystick = joystickCursor();
        joystick && cursors->Contains(joystick))
      cursors->Remove(joystick);
  }
  ActiveAbility::OnDestroy();
}

}  // namespace skerwind
