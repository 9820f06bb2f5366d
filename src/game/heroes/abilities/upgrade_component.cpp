/*
 * Binds an upgrade to its squad and carries a player-triggered ability through spawn, use, effect,
 * cooldown and end. Spawning with a squad builds the `active` and `cooldown` states, which the
 * queries read; until then the handles are null, so the queries test them. OnActivated spends a
 * charge and switches `active` on, and that state's handler starts the cooldown. A delayed call or
 * Cancel then leads through OnEffectEnded to OnEnded. The upgrade manager hears of both start and
 * end, and its answer feeds back into IsBlocked.
 */
#include "game/heroes/abilities/upgrade_component.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/gfx/sprite.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/foundation/states/agent_state.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_ui_notification.h"
#include "game/heroes/abilities/floating_icon.h"
#include "game/input/level/navigator.h"
#include "game/navigation/spots/nav_spot_controller.h"
#include "game/squads/player/english_pather.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_selector.h"
#include "game/squads/player/squad_upgrade_manager.h"
#include "game/units/standard.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "UPGRADES/COMMON/TOOLTIPS/COOLDOWN"},
    {engine::RequireContent::Kind::Text, "UPGRADES/COMMON/TOOLTIPS/ZERO_CHARGE"},
    {engine::RequireContent::Kind::Text, "UPGRADES/COMMON/TOOLTIPS/ABILITY_IN_USE"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/SelectAbility"}};
}  // namespace

namespace skerwind {

DECLARE(UpgradeComponent) { FIELDS(upgradeLevel, nameCache); }
DECLARE(ActiveAbility) {
  FIELDS(_abilityNameTerm, _tooltipDescription, _buttonColor, _cooldownCompleteColor, _iconSprite,
         _effectDuration, _isCancelable, _chargesPerIsland, _cooldownPeriod, _cancelMoveOnUse,
         _cancelEffectOnMove, _blocksMove, actionConfirmAudioID, cooldownCompleteAudioID);
}

// The fields are filled before the virtual call because the implementations read them:
// ActiveAbility takes its squad from squad() and names its states after nameCache. A null owner
// leaves the island null too.
void UpgradeComponent::DoSquadSpawnAction(Ref<EnglishSquad> owner, int level) {
  _squad = owner;
  _island = owner ? owner->GetIsland() : Ref<Island>();
  upgradeLevel = level;
  nameCache = sceneObject->Name();
  DoSquadSpawnAction_Implementation();
}

// Properties

bool ActiveAbility::isActive() const { return active && active->IsActive(); }

bool ActiveAbility::isCoolingDown() const { return cooldown && cooldown->IsActive(); }

bool ActiveAbility::idle() const { return !isActive() && !isCoolingDown(); }

// With a period of 30 and a cooldown switched on 12 seconds ago, 18 remain. The upper bound is
// raised to at least 0 because std::clamp needs its bounds in order, which a negative period would
// break.
float ActiveAbility::cooldownRemaining() const {
  const float since = cooldown ? cooldown->TimeSinceActivation() : 0;
  return std::clamp(_cooldownPeriod - since, 0.0f, std::max(_cooldownPeriod, 0.0f));
}

// The share still to wait: 18 of 30 seconds gives 0.6. An ability without a period answers 0
// before the division.
float ActiveAbility::cooldownRatioRemaining() const {
  if (_cooldownPeriod <= 0) return 0;
  return std::clamp(cooldownRemaining() / _cooldownPeriod, 0.0f, 1.0f);
}

bool ActiveAbility::isBlockedByOther() const {
  return IsBlocked() && squadUpgradeManager && !squadUpgradeManager->CanActivateAbility();
}

// Spawn

void ActiveAbility::DoSquadSpawnAction_Implementation() {
  const Ref<EnglishSquad> owner = squad();
  // Charges are filled before the test for an owner, so the count is set even when no states are
  // built.
  _chargesRemaining = _chargesPerIsland;
  squadUpgradeManager = owner ? owner->upgradeManager : Ref<SquadUpgradeManager>();
  if (!owner) return;
  if (owner->pather)
    owner->pather->onPathTargetChanged.Add(this, &ActiveAbility::OnPathTargetChanged);

  const Shared<AgentState>& root = owner->stateRoot.RootState();
  // A squad without a selected state leaves `focus` null, so users of that handle must expect it.
  if (owner->selectedState) {
    const Shared<AgentState> selected(std::shared_ptr<AgentState>(owner->selectedState));
    focus = AgentState::Create(nameCache + "_Focus", selected);
  }
  abilityState = AgentState::Create(nameCache, root, {.active = true});
  active = AgentState::Create("Active", abilityState);
  cooldown = AgentState::Create("Cooldown", abilityState);

  // The cooldown runs from the moment of use, alongside the effect, unless the last charge is gone.
  active->OnActivate.Add(this, [this] {
    // OnActivated takes the charge before it switches `active` on, so this test sees what is left
    // after the use. With 2 charges the first use leaves 1 and starts the cooldown; the second
    // leaves 0 and does not. Fewer than 1 per island means unlimited, so the count is then
    // ignored.
    if (_cooldownPeriod > 0 && (_chargesPerIsland < 1 || _chargesRemaining > 0))
      cooldown->SetActive(true);
  });
  cooldown->OnUpdate.Add(this, &ActiveAbility::UpdateCooldown);
  // Holds a Ref and tests it, so the text is empty once the ability is gone.
  cooldown->OnDebugString.push_back([self = Ref<ActiveAbility>(this)] {
    return self ? fmt::format("{:.2f}", self->cooldownRemaining()) : std::string();
  });
}

// Runs on the cooldown state's updates and is the only place that announces its end. The state
// goes off first; the icon and sound are extras, each skipped when something it needs is absent.
void ActiveAbility::UpdateCooldown() {
  if (cooldown->TimeSinceActivation() < _cooldownPeriod) return;
  cooldown->SetActive(false);
  const Ref<EnglishSquad> owner = squad();
  const Ref<PrefabManager> prefabs = PrefabManager::Instance();
  const Ref<Agent> hero = owner ? owner->HeroAgent() : Ref<Agent>();
  if (prefabs && prefabs->abilityFloatingIcon && hero) {
    if (const Ref<FloatingIcon> icon = prefabs->abilityFloatingIcon->GetInstance<FloatingIcon>())
      icon->Setup(_iconSprite, hero->transform);
  }
  if (!cooldownCompleteAudioID.empty() && owner && owner->standard)
    SoundWrapper::PostEvent(cooldownCompleteAudioID, owner->standard->sceneObject);
}

// Use

void ActiveAbility::OnActivated() {
  // The order matters: the squad is stopped while `active` is still off, so a path change raised
  // at once by that order cannot reach Cancel through OnPathTargetChanged. The charge is spent
  // next, then the state goes on, and `onActivated` fires last, when the timer is set and the
  // manager has been told.
  const Ref<EnglishSquad> owner = squad();
  if (_cancelMoveOnUse && owner && owner->navSpotOccupant)
    owner->navSpotOccupant->SetNavSpot(owner->GetHeroNavSpot(), true);
  if (_chargesPerIsland >= 1) _chargesRemaining -= 1;
  if (active) active->SetActive(true);
  // Used at second 100 with a duration of 5, the effect wears off at 105. A negative duration
  // counts as the largest float, and adding the present time leaves it there.
  _timeWhenEffectWearsOff = Time::Now() + effectDuration();
  // A duration of exactly 0 schedules no end, so `active` stays on until Cancel or OnEnded is
  // called. Otherwise the earlier call is dropped first, or the end of a former use could cut this
  // one short.
  if (effectDuration() > 0) {
    CancelCalls(&ActiveAbility::OnEffectEnded);
    CallAfter(effectDuration(), &ActiveAbility::OnEffectEnded);
  }
  SoundWrapper::PostEvent(actionConfirmAudioID);
  if (squadUpgradeManager) squadUpgradeManager->OnAbilityActivated(this);
  if (const Ref<SquadSelector> selector = SquadSelector::Instance())
    selector->SelectSquad({}, false);
  onActivated();
}

// The virtual step between the timer or Cancel and the real ending, so an override sees both ways
// out. An override must still reach OnEnded, or `active` stays on and the manager is not told.
void ActiveAbility::OnEffectEnded() { OnEnded(); }

// The state goes off before the manager is told, so whatever the manager asks in return finds the
// ability no longer active.
void ActiveAbility::OnEnded() {
  if (active) active->SetActive(false);
  if (squadUpgradeManager) squadUpgradeManager->OnAbilityEnded(this);
  if (islandGameplayManager && islandGameplayManager->navigatorNavSpotPool)
    islandGameplayManager->navigatorNavSpotPool->SetDirty();
}

// Removes the pending call before ending the effect by hand; left in place, it would run
// OnEffectEnded a second time when the duration is up.
void ActiveAbility::Cancel() {
  _timeWhenEffectWearsOff = Time::Now();
  CancelCalls(&ActiveAbility::OnEffectEnded);
  OnEffectEnded();
}

void ActiveAbility::OnPathTargetChanged(Ref<IPathTarget>) {
  if (isActive() && _cancelEffectOnMove) Cancel();
}

// Switches the cooldown off directly, without the icon and sound that UpdateCooldown gives. A
// running effect is not ended here.
void ActiveAbility::LevelEnded(int reason) {
  UpgradeComponent::LevelEnded(reason);
  if (cooldown) cooldown->SetActive(false);
}

// A null manager is accepted and clears all three handles taken from it.
void ActiveAbility::SetGameplayManager(Ref<IslandGameplayManager> manager) {
  islandGameplayManager = manager;
  wsCursorIcons = manager ? manager->worldSpaceCursorIconPool : Ref<WorldSpaceCursorIconPool>();
  notificationManager = manager ? manager->notificationManager : Ref<IslandUINotificationManager>();
}

// What stands in the way

bool ActiveAbility::IsBlocked() const {
  // Any one reason is enough. The charge test applies only to limited abilities, since an
  // unlimited one may well stand at 0 remaining.
  return bannedTooltip.has_value() || isCoolingDown() || isActive() ||
         (_chargesPerIsland > 0 && _chargesRemaining < 1) ||
         (squadUpgradeManager && !squadUpgradeManager->CanActivateAbility());
}

// The first reason that applies wins: ban, charges, cooldown, then another ability. One that is
// both banned and cooling down shows the ban. Only a ban fills the two parameters; both are
// emptied first so that no value from an earlier call remains.
std::string ActiveAbility::GetNotificationTerm(std::optional<std::string>& paramName,
                                               std::optional<std::string>& paramValue) const {
  paramName.reset();
  paramValue.reset();
  if (isBanned()) return *GetBannedAbilityTerm(paramName, paramValue);
  if (_chargesPerIsland > 0 && _chargesRemaining < 1) return outOfChargesToolTipText;
  if (isCoolingDown()) return cooldownToolTipText;
  if (isBlockedByOther()) return abilityInUseToolTipText;
  return {};
}

// A changed term takes two calls: the first closes the old message and clears the handle, the next
// posts the new one. While the term stays the same, nothing is posted again.
void ActiveAbility::UpdateNotification() {
  std::optional<std::string> name;
  std::optional<std::string> value;
  std::string term = GetNotificationTerm(name, value);
  if (term.empty()) term = _tooltipDescription;
  if (!currentNotification) {
    if (term.empty() || !notificationManager) return;
    currentNotification = notificationManager->PostMessage(
        term, IslandUINotification::Priority::ActiveAbility, {}, {}, false, 0);
    // BanAbility stores its default empty strings as present values, so having a value is not
    // enough: both must also hold text.
    if (currentNotification && name && value && !name->empty() && !value->empty())
      currentNotification->SetLocParam(*name, *value);
  } else if (currentNotification->messageTerm() != term) {
    currentNotification->Close();
    currentNotification = {};
  }
}

void ActiveAbility::UpdateNotification(bool canDisplay) {
  if (canDisplay) {
    UpdateNotification();
    return;
  }
  if (currentNotification) currentNotification->Close();
  currentNotification = {};
}

// Changes from traits

void ActiveAbility::AddCharges(int numToAdd) {
  _chargesRemaining = std::max(0, _chargesRemaining + numToAdd);
  _chargesPerIsland = std::min(_chargesPerIsland, _chargesRemaining);
}

// Only records the ban, which IsBlocked reads from then on; an effect already running goes on.
void ActiveAbility::BanAbility(std::string tooltipTerm, std::string paramName,
                               std::string paramValue) {
  bannedTooltip = std::move(tooltipTerm);
  bannedParamName = std::move(paramName);
  bannedParamValue = std::move(paramValue);
}

std::optional<std::string> ActiveAbility::GetBannedAbilityTerm(
    std::optional<std::string>& paramName, std::optional<std::string>& paramValue) const {
  paramName = bannedParamName;
  paramValue = bannedParamValue;
  return bannedTooltip;
}

// Takes this ability's handler off the pather, which belongs to the squad and would otherwise keep
// calling it.
void ActiveAbility::OnDestroy() {
  const Ref<EnglishSquad> owner = squad();
  if (owner && owner->pather) owner->pather->onPathTargetChanged.RemoveAllOf(this);
  squadUpgradeManager = {};
  onActivated.Clear();
  for (Shared<AgentState>* state : {&focus, &abilityState, &active, &cooldown}) state->reset();
}

}  // namespace skerwind
