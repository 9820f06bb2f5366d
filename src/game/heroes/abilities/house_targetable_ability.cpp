#include "game/heroes/abilities/house_targetable_ability.h"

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
#include "game/input/level/world_space_cursor_icon.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/replenish/squad_replenish_location.h"
#include "game/units/agent.h"
#include "game/world/camera/level_camera.h"

namespace skerwind {

DECLARE(HouseTargetableAbility) { FIELDS(layerMask); }

namespace {

/// How much further an unavailable house counts when the pad cursor picks where to start.
constexpr float kUnavailableDistanceScale = 10000;

Ref<Camera> LevelCameraRef() {
  const Ref<IslandGameplayManager> level = IslandGameplayManager::Instance();
  return level && level->levelCamera ? level->levelCamera->CameraRef() : Ref<Camera>();
}

}  // namespace

// The ability

void HouseTargetableAbility::DoSquadSpawnAction_Implementation() {
  TargetableAbility::DoSquadSpawnAction_Implementation();
  joystickProxy = std::make_unique<HouseTargetingJoystick>(*this);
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
  return !owner || static_cast<int>(owner->livingAgents.size()) >= owner->maxCount;
}

bool HouseTargetableAbility::IsAnyLocationAvailable() const {
  for (const Ref<SquadReplenishLocation>& house : locations)
    if (house && house->Available()) return true;
  return false;
}

bool HouseTargetableAbility::IsAvailable() const {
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
  const Ref<SquadReplenishLocation> house =
      hit.collider->GetComponentInParent<SquadReplenishLocation>();
  return house && house->Available() ? house : Ref<SquadReplenishLocation>();
}

void HouseTargetableAbility::UpdateHoverTarget(PointerRationalizer::State state, Vec2 screenPos) {
  const bool pointing =
      state == PointerRationalizer::State::Hover || state == PointerRationalizer::State::ButtonDown;
  SetHoverTarget(pointing && IsAvailable() ? GetLocationFromScreenPos(screenPos)
                                           : Ref<SquadReplenishLocation>());
}

void HouseTargetableAbility::SetHoverTarget(Ref<SquadReplenishLocation> value) {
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
  SetHoverTarget({});
  locations.clear();
  TargetableAbility::OnDestroy();
  joystickProxy.reset();
}

// The pad's cursors

void HopCursorIcon::Place(ActiveAbility& ability, Vec3 position) {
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

HouseTargetingJoystick::HouseTargetingJoystick(HouseTargetableAbility& owner) : ability(&owner) {}

void HouseTargetingJoystick::SetActive(bool active) {
  if (active) {
    SetJoystickTarget(GetDefaultJoystickTarget());
    joystickInvalid = true;
    return;
  }
  SetJoystickTargetValue({});
  icon.Drop();
}

Ref<SquadReplenishLocation> HouseTargetingJoystick::GetDefaultJoystickTarget() const {
  if (_joystickTarget) return _joystickTarget;
  const Ref<EnglishSquad> owner = ability->squad();
  const Ref<Agent> hero = owner ? owner->HeroAgent() : Ref<Agent>();
  Ref<SquadReplenishLocation> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const Ref<SquadReplenishLocation>& house : ability->locations) {
    if (!house) continue;
    float distance = hero ? house->GetDistanceFrom(hero->navPos) : 0;
    if (!house->Available()) distance *= kUnavailableDistanceScale;
    if (!best || distance < bestDistance) {
      best = house;
      bestDistance = distance;
    }
  }
  return best;
}

void HouseTargetingJoystick::SetJoystickTarget(Ref<SquadReplenishLocation> location) {
  if (location) {
    icon.Place(*ability, location->GetWSCursorPos());
    // The houses' cursor posts "SnapBoat" and the ships' "SnapHouse": the names were crossed
    // early, and the sounds follow the names.
    SoundWrapper::PostEvent("UI/InGame/SnapBoat");
  } else {
    icon.Drop();
  }
  SetJoystickTargetValue(location);
}

void HouseTargetingJoystick::SetJoystickTargetValue(Ref<SquadReplenishLocation> location) {
  _joystickTarget = location;
  ability->SetHoverTarget(location && location->Available() ? location
                                                            : Ref<SquadReplenishLocation>());
}

bool HouseTargetingJoystick::TakesPush(Vec2 input, bool& joystickInvalid) {
  if (Length(input) < kDeadZone) {
    joystickInvalid = false;
    return false;
  }
  if (joystickInvalid) return false;
  joystickInvalid = true;
  return true;
}

void HouseTargetingJoystick::SetMoveInput(Vec2 input) {
  if (!TakesPush(input, joystickInvalid)) return;
  if (!_joystickTarget) {
    SetJoystickTarget(GetDefaultJoystickTarget());
  } else {
    const Ref<Camera> camera = LevelCameraRef();
    Vec3 direction = camera ? GetTopDownInputVector(*camera, input) : Vec3(input.x, 0, input.y);
    direction.y = 0;
    direction = Normalized(direction);
    std::vector<Ref<SquadReplenishLocation>> others;
    for (const Ref<SquadReplenishLocation>& house : ability->locations)
      if (house && house != _joystickTarget) others.push_back(house);
    float weight = 0;
    const Ref<SquadReplenishLocation> next =
        joystickWeighter.GetHighestWeighted<SquadReplenishLocation>(
            _joystickTarget->transform->Position(), others, direction, weight);
    if (next) {
      SetJoystickTarget(next);
    } else {
      SoundWrapper::PostEvent(SoundID::uiError);
    }
  }
  // Again, so that a house that burned or emptied since is lit or dimmed this frame.
  SetJoystickTargetValue(_joystickTarget);
}

void HouseTargetingJoystick::OnSelectButtonDown() {
  const Ref<SquadReplenishLocation> target = _joystickTarget;
  if (!ability->IsAvailable() || !target || !target->Available()) {
    SoundWrapper::PostEvent(SoundID::uiError);
    return;
  }
  icon.Sink(target->GetWSCursorPos() - Vec3(0, 0.5f, 0));
  ability->SelectLocation(target);
}

}  // namespace skerwind
