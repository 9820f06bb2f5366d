/*
 * Lets the player pick a village house by pointer or pad, and holds the hopping cursor that the
 * ship ability shares. The spawn action gathers the houses that have a replenish door into
 * `locations`, which availability, highlights and the pad cursor all read. Pointer and pad both
 * light a house through SetHoverTarget and both finish in SelectLocation, which derived classes
 * supply.
 */
#include "game/heroes/abilities/house_targetable_ability.h"

#include "engine/content/content.h"
#include "engine/gfx/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/math/camera_extensions.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/heroes/abilities/evacuate_ability.h"
#include "game/input/level/world_space_cursor_icon.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/replenish/squad_replenish_location.h"
#include "game/units/agent.h"
#include "game/world/camera/level_camera.h"
#include "game/world/ships/squad_evacuation_location.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/InGame/SnapBoat"},
    {engine::RequireContent::Kind::Text, "UPGRADES/COMMON/TOOLTIPS/REPLENISH_FULL"},
    {engine::RequireContent::Kind::Text, "UPGRADES/COMMON/TOOLTIPS/REPLENISH_NO_HOUSE"},
    {engine::RequireContent::Kind::Text, "UPGRADES/COMMON/TOOLTIPS/REPLENISH_ACTIVE"}};
}  // namespace

namespace skerwind {

DECLARE(HouseTargetableAbility) { FIELDS(layerMask); }

namespace {

/// How much further an unavailable house counts when the pad cursor picks where to start.
constexpr float kUnavailableDistanceScale = 10000;

// Empty when there is no level or it has no camera; the pointer then finds no house, and the pad
// falls back to world axes.
Ref<Camera> LevelCameraRef() {
  const Ref<IslandGameplayManager> level = IslandGameplayManager::Instance();
  return level && level->levelCamera ? level->levelCamera->CameraRef() : Ref<Camera>();
}

}  // namespace

// The ability

void HouseTargetableAbility::DoSquadSpawnAction_Implementation() {
  TargetableAbility::DoSquadSpawnAction_Implementation();
  joystickProxy = std::make_unique<HouseTargetingJoystick>(*this);
  // Cleared before the early return, so a repeated spawn action neither lists a house twice nor
  // keeps those of an earlier island.
  locations.clear();
  const Ref<Island> where = island();
  if (!where || !where->village) return;
  for (const Ref<House>& house : where->village->houses) {
    if (!house) continue;
    if (const Ref<SquadReplenishLocation> door = house->GetComponent<SquadReplenishLocation>())
      locations.push_back(door);
  }
}

bool HouseTargetableAbility::IsSquadFullStrength() const {
  const Ref<EnglishSquad> owner = squad();
  // A missing squad counts as full, which makes the ability unavailable in normal play.
  return !owner || static_cast<int>(owner->livingAgents.size()) >= owner->maxCount;
}

bool HouseTargetableAbility::IsAnyLocationAvailable() const {
  for (const Ref<SquadReplenishLocation>& house : locations)
    if (house && house->Available()) return true;
  return false;
}

bool HouseTargetableAbility::IsAvailable() const {
  // The developer's switch leaves only what a house needs: a squad not yet sent and a free house.
  if (alwaysAvailable) return !location && IsAnyLocationAvailable();
  return TargetableAbility::IsAvailable() && !location && !IsSquadFullStrength() &&
         IsAnyLocationAvailable();
}

std::string HouseTargetableAbility::GetNotificationTerm(
    std::optional<std::string>& paramName, std::optional<std::string>& paramValue) const {
  paramName.reset();
  paramValue.reset();
  // The squad's own state comes first, before bans and cooldowns.
  if (IsSquadFullStrength()) return squadFullToolTipText;
  if (location) return alreadyHealingToolTipText;
  if (IsAnyLocationAvailable())
    return TargetableAbility::GetNotificationTerm(paramName, paramValue);
  return noHousesToolTipText;
}

bool HouseTargetableAbility::blocksMove() const {
  return location && location->NumContainedAgents() > 0 && !location->squadExiting;
}

void HouseTargetableAbility::UpdateTargets() {
  // Asked once, as the answer is the same for every house. When it is false the loop still runs
  // and puts out highlights left from before.
  const bool available = IsAvailable();
  for (const Ref<SquadReplenishLocation>& house : locations)
    if (house) house->SetHighlight(available && house->Available());
}

void HouseTargetableAbility::ClearTargets() {
  for (const Ref<SquadReplenishLocation>& house : locations)
    if (house) house->SetHighlight(false);
}

Ref<SquadReplenishLocation> HouseTargetableAbility::GetLocationFromScreenPos(Vec2 screenPos) const {
  const Ref<Camera> camera = LevelCameraRef();
  if (!camera) return {};
  const RaycastHit hit = Physics::Raycast(camera->ScreenPointToRay(screenPos),
                                          std::numeric_limits<float>::infinity(), layerMask);
  if (!hit) return {};
  // The collider may sit on a child of the house, so the search climbs its parents. A hit on
  // anything else in the mask gives no house.
  const Ref<SquadReplenishLocation> house =
      hit.collider->GetComponentInParent<SquadReplenishLocation>();
  return house && house->Available() ? house : Ref<SquadReplenishLocation>();
}

void HouseTargetableAbility::UpdateHoverTarget(PointerRationalizer::State state, Vec2 screenPos) {
  // Any other pointer state clears the hover, so no house stays lit after the pointer has gone.
  const bool pointing =
      state == PointerRationalizer::State::Hover || state == PointerRationalizer::State::ButtonDown;
  SetHoverTarget(pointing && IsAvailable() ? GetLocationFromScreenPos(screenPos)
                                           : Ref<SquadReplenishLocation>());
}

void HouseTargetableAbility::SetHoverTarget(Ref<SquadReplenishLocation> value) {
  // The pad cursor calls this on every frame, so an unchanged target must cost nothing and not
  // toggle the light.
  if (value == _hoverTarget) return;
  if (_hoverTarget) _hoverTarget->SetHover(false);
  if (value) value->SetHover(true);
  _hoverTarget = value;
}

bool HouseTargetableAbility::HandleScreenSpaceClick(Vec2 screenPos) {
  if (!IsAvailable()) return false;
  const Ref<SquadReplenishLocation> chosen = GetLocationFromScreenPos(screenPos);
  if (!chosen) return false;
  SelectLocation(chosen);
  return true;
}

void HouseTargetableAbility::OnDestroy() {
  // Done while the house is still known, or it would stay lit after the ability is gone.
  SetHoverTarget({});
  locations.clear();
  TargetableAbility::OnDestroy();
  // joystickCursor() hands out a raw pointer to this object, so it is kept until the base class
  // has finished its own teardown.
  joystickProxy.reset();
}

// The pad's cursors

void HopCursorIcon::Place(ActiveAbility& ability, Vec3 position) {
  // The pool is asked only while no icon is held; later calls just move the one in hand. An
  // instance that reports itself new is set down at the position directly, so that it does not
  // glide in from elsewhere.
  if (!icon && ability.wsCursorIcons) {
    icon = ability.wsCursorIcons->GetInstance(ability.squad());
    if (icon && icon->isNew()) icon->SetCurrentPos(position);
  }
  if (icon) icon->UpdateFloorPos(position);
}

void HopCursorIcon::Drop() {
  if (icon) icon->Deactivate();
  icon = {};
}

void HopCursorIcon::Sink(Vec3 position) {
  if (icon) icon->SetTargetPos(position, false);
}

namespace {

// One push moves a cursor once: the stick must come back inside the dead zone before the next.
bool TakesPush(Vec2 input, float deadZone, bool& joystickInvalid) {
  // With a dead zone of 0.5, stick lengths of 0.6, 0.9, 0.3 and 0.7 in turn move the cursor on the
  // first and the last only.
  if (Length(input) < deadZone) {
    joystickInvalid = false;
    return false;
  }
  if (joystickInvalid) return false;
  joystickInvalid = true;
  return true;
}

}  // namespace

template <class Ability, class Target>
void HopTargetCursor<Ability, Target>::SetActive(bool active) {
  if (active) {
    SetJoystickTarget(GetDefaultJoystickTarget());
    // The stick may already be held over when the cursor opens; counting that as a spent push
    // stops an immediate hop.
    joystickInvalid = true;
    return;
  }
  // Forgetting the target also clears the hover, and makes the next activation choose its starting
  // point afresh.
  SetJoystickTargetValue({});
  icon.Drop();
}

template <class Ability, class Target>
Ref<Target> HopTargetCursor<Ability, Target>::GetDefaultJoystickTarget() const {
  if (_joystickTarget) return _joystickTarget;
  const Ref<EnglishSquad> owner = ability->squad();
  const Ref<Agent> hero = owner ? owner->HeroAgent() : Ref<Agent>();
  Ref<Target> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const Ref<Target>& target : ability->locations) {
    if (!target) continue;
    // An open house 30 away scores 30, while a closed one 2 away scores 20000, so the open one
    // wins. Without a hero every score is 0 and the first target listed is kept.
    const float distance =
        (hero ? target->GetDistanceFrom(hero->navPos) : 0) * DistanceScale(*target);
    // The first target is taken whatever its distance, so a list with any target in it gives a
    // result even if none can be reached.
    if (!best || distance < bestDistance) {
      best = target;
      bestDistance = distance;
    }
  }
  return best;
}

template <class Ability, class Target>
void HopTargetCursor<Ability, Target>::SetJoystickTarget(Ref<Target> target) {
  if (target) {
    icon.Place(*ability, target->GetWSCursorPos());
    // Posted here and not in SetJoystickTargetValue, which runs on every frame and would repeat
    // the sound.
    SoundWrapper::PostEvent(snapSound);
  } else {
    icon.Drop();
  }
  SetJoystickTargetValue(target);
}

template <class Ability, class Target>
void HopTargetCursor<Ability, Target>::SetJoystickTargetValue(Ref<Target> target) {
  _joystickTarget = target;
  // The cursor may rest on a target that is not lit: `_joystickTarget` keeps it while the hover
  // goes empty. That lets the player hop across closed houses, and lights one if it opens under
  // the cursor.
  ability->SetHoverTarget(target && Lights(*target) ? target : Ref<Target>());
}

template <class Ability, class Target>
void HopTargetCursor<Ability, Target>::SetMoveInput(Vec2 input) {
  if (TakesPush(input, kDeadZone, joystickInvalid)) Hop(input);
  // Again on every frame, the stick at rest too, so that a target that burned, filled or sailed
  // since is lit or dimmed at once.
  SetJoystickTargetValue(_joystickTarget);
}

template <class Ability, class Target>
void HopTargetCursor<Ability, Target>::Hop(Vec2 input) {
  if (!_joystickTarget) {
    SetJoystickTarget(GetDefaultJoystickTarget());
  } else {
    const Ref<Camera> camera = LevelCameraRef();
    // The push is read relative to the camera's view, then flattened and brought back to unit
    // length so that only its heading counts. With no camera, the stick's x and y become world x
    // and z.
    Vec3 direction = camera ? GetTopDownInputVector(*camera, input) : Vec3(input.x, 0, input.y);
    direction.y = 0;
    direction = Normalized(direction);
    std::vector<Ref<Target>> others;
    // The current target is left out, or the cursor could choose the place it already rests on.
    for (const Ref<Target>& target : ability->locations)
      if (target && target != _joystickTarget) others.push_back(target);
    float weight = 0;
    const Ref<Target> next = joystickWeighter.template GetHighestWeighted<Target>(
        _joystickTarget->transform->Position(), others, direction, weight);
    // When nothing lies that way the cursor stays put and the error sound answers the push.
    if (next) {
      SetJoystickTarget(next);
    } else {
      SoundWrapper::PostEvent(SoundID::uiError);
    }
  }
}

// The template's bodies are visible only in this source, so each pairing of ability and target
// needs a line here to link.
template class HopTargetCursor<HouseTargetableAbility, SquadReplenishLocation>;
template class HopTargetCursor<EvacuateAbility, SquadEvacuationLocation>;

// The houses' cursor posts "SnapBoat" and the ships' "SnapHouse": the names were crossed early,
// and the sounds follow the names.
HouseTargetingJoystick::HouseTargetingJoystick(HouseTargetableAbility& owner)
    : HopTargetCursor(owner, "UI/InGame/SnapBoat") {}

float HouseTargetingJoystick::DistanceScale(const SquadReplenishLocation& house) const {
  return house.Available() ? 1 : kUnavailableDistanceScale;
}

bool HouseTargetingJoystick::Lights(const SquadReplenishLocation& house) const {
  return house.Available();
}

void HouseTargetingJoystick::OnSelectButtonDown() {
  const Ref<SquadReplenishLocation> target = _joystickTarget;
  // Checked again at the press, because the cursor can rest on a house that is closed, and the
  // squad's own state may bar the ability too.
  if (!ability->IsAvailable() || !target || !target->Available()) {
    SoundWrapper::PostEvent(SoundID::uiError);
    return;
  }
  icon.Sink(target->GetWSCursorPos() - Vec3(0, 0.5f, 0));
  ability->SelectLocation(target);
}

}  // namespace skerwind
