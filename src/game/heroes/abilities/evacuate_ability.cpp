/*
 * Takes a squad off the island on a landed ship. `UpdateTargets` lists the ships with room for it,
 * and a click or the pad's cursor passes one to `SelectLocation`, which sends the men there and
 * starts `AwaitArrival`. That routine boards them one by one and launches the ship. From then on
 * the ship's events move `state` forward, while `CleanUp` takes it back to `None` when the order
 * is cancelled or the squad can no longer flee. `location` is the ship in use and is empty when
 * there is no flight.
 */
#include "game/heroes/abilities/evacuate_ability.h"

#include <algorithm>

#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/gfx/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/campaign/level_node.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/debug/scoped_profiler.h"
#include "game/foundation/math/camera_extensions.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/foundation/states/agent_state.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/heroes/abilities/floating_icon.h"
#include "game/heroes/abilities/house_targetable_ability.h"
#include "game/heroes/hero_definition.h"
#include "game/input/level/world_space_cursor_icon.h"
#include "game/squads/player/english_pather.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/raiders/raid/landing.h"
#include "game/squads/raiders/raid/raid.h"
#include "game/units/agent.h"
#include "game/units/standard.h"
#include "game/world/camera/level_camera.h"
#include "game/world/ships/longship.h"
#include "game/world/ships/squad_evacuation_location.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/InGame/SnapHouse"},
    {engine::RequireContent::Kind::Text, "UPGRADES/COMMON/TOOLTIPS/NO_FLEE_HOME"},
    {engine::RequireContent::Kind::Text, "UPGRADES/COMMON/TOOLTIPS/FLEE_NO_SHIPS"},
    {engine::RequireContent::Kind::Text, "UPGRADES/COMMON/TOOLTIPS/FLEE_NO_LARGE_SHIPS"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/UpgradePing"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/FleePossible"}};
}  // namespace

namespace skerwind {

DECLARE(EvacuateAbility) { FIELDS(state, layerMask, shipCapacityScale); }

namespace {

constexpr float kOrderReach = 0.1f;  ///< How near his place on the shore a man must be to board.
constexpr float kBoardPause = 0.3f;  ///< Seconds between two men going aboard.
constexpr float kHeroWait = 4;       ///< Seconds the ship waits for men after the hero boards.
constexpr float kSoldierWait = 2;    ///< And after each later man.
constexpr float kStrayDistance = 2;  ///< Men this far from their place are not waited for.
constexpr float kHeroOverdue = 2;    ///< Then the hero left ashore loses his ward.

using Invulnerability = Standard::Invulnerability;

}  // namespace

// Set-up

void EvacuateAbility::DoSquadSpawnAction_Implementation() {
  joystickProxy = std::make_unique<JoystickProxy>(*this);
  TargetableAbility::DoSquadSpawnAction_Implementation();
  const Ref<EnglishSquad> owner = squad();
  const Ref<Island> where = island();
  if (owner && where && where->levelNode) {
    const std::shared_ptr<HeroDefinition> local = where->levelNode->GetHeroDefinition();
    // A hero cannot flee the island whose own hero he is, and nobody can flee where the level
    // wants a tutorial. Both bans share one text, which carries the hero's name.
    const bool ownIsland = local && owner->hero && local == owner->hero;
    if (ownIsland || where->levelNode->WantsTutorial())
      BanAbility(islandHeroToolTipText, "NAME", owner->hero ? owner->hero->nameTerm : "");
  }
  landings.clear();
  // Landings are collected once, but their ships are looked up at every refresh, so a ship that
  // lands later is still found.
  if (where && where->raid && where->raid->landingContainer) {
    for (const Ref<Landing>& landing :
         where->raid->landingContainer->GetComponentsInChildren<Landing>(Inactive::Include))
      landings.push_back(landing);
  }
  squadPather = owner ? owner->pather : Ref<EnglishPatherSquad>();
  if (focus) focus->OnDeactivate.Add(this, [this] { ClearTargets(); });
  if (owner && owner->selectedState) {
    owner->selectedState->OnActivate.Add(this, [this] {
      ClearTargets();
      // Marks the next refresh as the first since selection. Ships already waiting then make no
      // sound; only one that becomes usable later does.
      targetsValid = false;
    });
  }
  if (owner) owner->onAgentRemoved.Add(this, &EvacuateAbility::Squad_onAgentRemoved);
}

// Targets

float EvacuateAbility::GetSquadArea() const {
  float area = 0;
  if (const Ref<EnglishSquad> owner = squad()) {
    for (const Ref<Agent>& agent : owner->agents)
      if (agent) area += agent->Area();
  }
  // The scale makes ships roomier: men covering 6 with a scale of 2 need room for 3.
  return area / shipCapacityScale;
}

bool EvacuateAbility::ShouldUpdateTargets() {
  return TargetableAbility::ShouldUpdateTargets() ||
         Time::UnscaledNow() - lastUpdateTime > kRefreshSeconds;
}

void EvacuateAbility::UpdateTargets() {
  const ScopedProfiler profile("Evac_UpdateTargets");
  // Must be read before `ClearTargets` empties the list, or each refresh would seem to find its
  // first ship.
  const bool hadTargets = !locations.empty();
  ClearTargets();
  if (isBanned()) return;
  const float area = GetSquadArea();
  bool anyShip = false;
  for (const Ref<Landing>& landing : landings) {
    if (!landing || !landing->spawnedShip || !landing->spawnedShip->landed) continue;
    const Ref<SquadEvacuationLocation> ship = landing->spawnedShip->evacuationLocation;
    if (!ship) continue;
    // Room for nothing is asked first, to tell the two failures apart: no ship can be used at all,
    // or there is one but it is too small for this squad.
    anyShip |= ship->IsAvailable(0);
    if (ship->IsAvailable(area)) locations.push_back(ship);
  }
  if (!locations.empty()) {
    currentErrorMessage.clear();
  } else {
    currentErrorMessage = anyShip ? nolargeShipsToolTipText : noShipsToolTipText;
  }
  if (hasFocus()) {
    for (const Ref<SquadEvacuationLocation>& ship : locations) ship->SetHighlight(true);
  }
  if (!hadTargets && !locations.empty() && targetsValid)
    SoundWrapper::PostEvent(fleePossibleAudioId);
  targetsValid = true;
  lastUpdateTime = Time::UnscaledNow();
}

void EvacuateAbility::ClearTargets() {
  const ScopedProfiler profile("Evac_ClearTargets");
  for (const Ref<SquadEvacuationLocation>& ship : locations)
    if (ship) ship->SetHighlight(false);
  locations.clear();
}

bool EvacuateAbility::IsAvailable() const {
  return !isBanned() && TargetableAbility::IsAvailable() && IsAnyShipAvailable();
}

std::string EvacuateAbility::GetNotificationTerm(std::optional<std::string>& paramName,
                                                 std::optional<std::string>& paramValue) const {
  paramName.reset();
  paramValue.reset();
  // A ban outranks the other texts. The ship error comes from the last `UpdateTargets` and is used
  // only while no ship is available.
  if (isBanned()) return GetBannedAbilityTerm(paramName, paramValue).value_or("");
  if (IsAnyShipAvailable() || currentErrorMessage.empty())
    return TargetableAbility::GetNotificationTerm(paramName, paramValue);
  return currentErrorMessage;
}

// The squad can still be ordered elsewhere until the first man is aboard.
bool EvacuateAbility::blocksMove() const { return location && location->agentCount() > 0; }

// Pointer

Ref<SquadEvacuationLocation> EvacuateAbility::GetLocationFromScreenPos(Vec2 screenPos) {
  // The list is refreshed first, so that a ship which has left or filled up since the last refresh
  // cannot be picked.
  UpdateTargets();
  if (!IsAvailable()) return {};
  const Ref<IslandGameplayManager> level = IslandGameplayManager::Instance();
  const Ref<Camera> camera =
      level && level->levelCamera ? level->levelCamera->CameraRef() : Ref<Camera>();
  if (!camera) return {};
  const RaycastHit hit = Physics::Raycast(camera->ScreenPointToRay(screenPos),
                                          std::numeric_limits<float>::infinity(), layerMask);
  if (!hit) return {};
  const Ref<SquadEvacuationLocation> ship = hit.collider->GetComponent<SquadEvacuationLocation>();
  // A ship under the pointer counts only when it is in the list, so one too small for the squad
  // gives nothing.
  return std::ranges::find(locations, ship) != locations.end() ? ship
                                                               : Ref<SquadEvacuationLocation>();
}

void EvacuateAbility::UpdateHoverTarget(PointerRationalizer::State state, Vec2 screenPos) {
  const bool pointing =
      state == PointerRationalizer::State::Hover || state == PointerRationalizer::State::ButtonDown;
  SetHoverTarget(pointing ? GetLocationFromScreenPos(screenPos) : Ref<SquadEvacuationLocation>());
}

void EvacuateAbility::SetHoverTarget(Ref<SquadEvacuationLocation> value) {
  if (value == _hoverTarget) return;
  if (_hoverTarget) _hoverTarget->SetHover(false);
  if (value) value->SetHover(true);
  _hoverTarget = value;
}

bool EvacuateAbility::HandleScreenSpaceClick(Vec2 screenPos) {
  const Ref<SquadEvacuationLocation> ship = GetLocationFromScreenPos(screenPos);
  if (!ship) return false;
  SelectLocation(ship);
  return true;
}

// The flight

void EvacuateAbility::SelectLocation(Ref<SquadEvacuationLocation> ship) {
  // Must be set before the routine starts, since `AwaitArrival` quits when there is no `location`.
  location = ship;
  if (squadPather) squadPather->SetPatherTarget(ship, true);
  ship->AssignSquad(squad());
  Unsubscribe();
  ship->onEvacuationDepart.Add(this, &EvacuateAbility::OnEvacuationDepart);
  ship->onEvacuationConfirm.Add(this, &EvacuateAbility::OnEvacuationConfirm);
  ship->onEvacuationCompleted.Add(this, &EvacuateAbility::OnEvacuationCompleted);
  StartRoutine(AwaitArrival());
  state = State::Requested;
  OnActivated();
}

Routine<> EvacuateAbility::AwaitArrival() {
  bool standardOnShip = false;
  float waitTil = 0;
  while (true) {
    const Ref<EnglishSquad> owner = squad();
    const Ref<SquadEvacuationLocation> ship = location;
    if (!owner || !ship) co_return;
    const Ref<Agent> hero = owner->HeroAgent();
    bool allOthersOnShip = true;
    float minOrderDist = std::numeric_limits<float>::max();
    // A copy, because the loop pauses between men and the squad's list can change meanwhile.
    const std::vector<Ref<Agent>> ashore = owner->livingAgents;
    for (const Ref<Agent>& agent : ashore) {
      if (!agent || agent->IsDead() || ship->Contains(agent)) continue;
      const bool isStandard = agent == hero;
      // Worked out before boarding, so a soldier who boards in this pass still counts as ashore
      // and the launch waits for a later pass.
      allOthersOnShip = allOthersOnShip && isStandard;
      minOrderDist = std::min(minOrderDist, agent->orderDist);
      // A man boards only when he has reached his place and his `moveAnimateState` is active;
      // otherwise he is looked at again next frame.
      if (agent->orderDist >= kOrderReach || !agent->moveAnimateState->IsActive()) continue;
      agent->SetNavPos(ship->localNavPos());
      ship->AddAgent(agent);
      if (isStandard) {
        if (owner->standard) owner->standard->SetInvulnerability(Invulnerability::Default);
        standardOnShip = true;
        // Waiting time only ever grows. A hero aboard at 10 holds the ship until 14; a soldier at
        // 11 changes nothing, while one at 13 moves it to 15.
        waitTil = std::max(waitTil, Time::Now() + kHeroWait);
      } else {
        waitTil = std::max(waitTil, Time::Now() + kSoldierWait);
      }
      co_yield Seconds{kBoardPause};
      // Squad or ship may have gone during the pause, so both are checked again before the next
      // man.
      if (!squad() || !location) co_return;
    }
    if (!owner->Alive() || owner->livingAgents.empty()) {
      ship->AssignSquad({});
      co_return;
    }
    // The ship never leaves without the hero. Once he is aboard it goes when everyone is, when the
    // wait is over, or when even the nearest man ashore is too far off: at 2.5 it leaves at once,
    // at 1.5 it waits.
    if (standardOnShip &&
        (allOthersOnShip || Time::Now() > waitTil || minOrderDist > kStrayDistance)) {
      ship->Launch();
      co_return;
    }
    // The reverse case, with only the hero ashore. If the last soldier boarded at 20, the wait
    // runs to 22 and the hero loses his protection after 24; boarding sets it back to the default.
    if (allOthersOnShip && !standardOnShip && Time::Now() > waitTil + kHeroOverdue &&
        owner->standard)
      owner->standard->SetInvulnerability(Invulnerability::ForceOff);
    co_yield NextFrame{};
  }
}

void EvacuateAbility::OnEvacuationDepart() {
  // Boarding is over, so the routine must not add men or launch again.
  StopAllRoutines();
  state = State::Departed;
}

void EvacuateAbility::OnEvacuationConfirm() {
  // The comparison relies on the order of the states: once past `Departed`, a further confirmation
  // is ignored, and neither the sound nor the icon comes twice.
  if (state > State::Departed) return;
  state = State::Confirmed;
  const Ref<EnglishSquad> owner = squad();
  if (!owner || !owner->standard) return;
  owner->standard->SetInvulnerability(Invulnerability::ForceOn);
  const Ref<Agent> hero = owner->HeroAgent();
  if (!hero) return;
  SoundWrapper::PostEvent(confirmIconAudioId, hero->sceneObject);
  const Ref<PrefabManager> prefabs = PrefabManager::Instance();
  if (prefabs && prefabs->abilityFloatingIcon) {
    // A copy from the template's own pool, freed again by its clip.
    if (const Ref<FloatingIcon> icon = prefabs->abilityFloatingIcon->GetInstance<FloatingIcon>())
      icon->Setup(iconSprite(), hero->transform);
  }
}

void EvacuateAbility::OnEvacuationCompleted() { state = State::Completed; }

void EvacuateAbility::Squad_onAgentRemoved(Ref<Agent> agent) {
  // Agents also leave as the whole world is torn down; there is no flight to keep up then.
  if (World::IsShuttingDown()) return;
  const Ref<EnglishSquad> owner = squad();
  if (!owner) return;
  // A smaller squad needs less room, so a ship that was too small may now do.
  if (owner->IsSelected() && !isActive()) UpdateTargets();
  if (!location) return;
  location->RemoveAgent(agent);
  // Without its hero the flight is called off, even with soldiers left, because `AwaitArrival`
  // launches only after he has boarded.
  if (owner->livingAgents.empty() || agent == owner->HeroAgent()) CleanUp();
}

void EvacuateAbility::Unsubscribe() {
  if (!location) return;
  location->onEvacuationDepart.RemoveAllOf(this);
  location->onEvacuationConfirm.RemoveAllOf(this);
  location->onEvacuationCompleted.RemoveAllOf(this);
}

void EvacuateAbility::CleanUp() {
  if (location) {
    // The handlers come off while `location` still names the ship, and before the squad is
    // released, so that nothing the ship reports in answer reaches this ability. With no ship,
    // only the routines and the state are reset.
    Unsubscribe();
    location->AssignSquad({});
    location = {};
  }
  StopAllRoutines();
  state = State::None;
}

void EvacuateAbility::Cancel() {
  CleanUp();
  TargetableAbility::Cancel();
}

void EvacuateAbility::OnDestroy() {
  Unsubscribe();
  if (const Ref<EnglishSquad> owner = squad()) owner->onAgentRemoved.RemoveAllOf(this);
  // Hover and highlight are set on the ships themselves and would stay lit if they were not taken
  // off here.
  SetHoverTarget({});
  ClearTargets();
  TargetableAbility::OnDestroy();
  joystickProxy.reset();
}

// The pad's cursor

EvacuateAbility::JoystickProxy::JoystickProxy(EvacuateAbility& owner)
    : HopTargetCursor(owner, "UI/InGame/SnapHouse") {}

void EvacuateAbility::JoystickProxy::OnSelectButtonDown() {
  const Ref<SquadEvacuationLocation> target = _joystickTarget;
  // Room is checked again at the press, since the ship may have filled up or the squad changed
  // after the cursor settled on it.
  if (!target || !target->IsAvailable(ability->GetSquadArea())) {
    SoundWrapper::PostEvent(SoundID::uiError);
    return;
  }
  icon.Sink(target->GetWSCursorPos() - Vec3(0, 0.25f, 0));
  ability->SelectLocation(target);
}

}  // namespace skerwind
