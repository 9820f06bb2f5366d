/*
 * Runs a squad's stay in a house, from its assignment until the last soldier is out. AssignSquad
 * stores the squad and the times; arriving soldiers go through AgentEntered, which fills `agents`
 * and sets a deadline for stragglers. CheckStartHealing, called on arrivals, deaths and updates,
 * starts HealRoutine, which heals the living, makes the missing soldiers and hands over to
 * ExitRoutine. A new path target, the loss of the house or the end of the level can start the exit
 * early. squadHealing and squadExiting keep the phases apart, and currentSquad is emptied when the
 * exit ends.
 */
#include "game/squads/replenish/squad_replenish_location.h"

#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/scene/scene_object_extensions.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/village/house.h"
#include "game/navigation/fields/distance_field.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/navigation/spots/nav_spot_controller.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/squads/player/english_pather.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/replenish/replenish_component.h"
#include "game/units/agent.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/House/Entered"},
    {engine::RequireContent::Kind::Sound, "Sfx/House/Left"},
    {engine::RequireContent::Kind::Sound, "Sfx/House/HealComplete"},
    {engine::RequireContent::Kind::Sound, "Sfx/House/HealTick"}};
}  // namespace

namespace skerwind {

DECLARE(SquadReplenishLocation) {
  FIELDS(entranceTransform, flagTransform, house, perAgentExitTime, waitForBlockedUnitsTime,
         maxEscapingAgents, agentEnterAudio, agentExitAudio, healLoopAudio, healCompleteAudio,
         healTickAudio, onAgentEntered, onAgentHealed, onSquadBeginExit);
  OPERATIONS(TriggerGold);
}

namespace {

/// Calls of the call-troops order heal and fill nobody; they only make soldiers at the door.
constexpr float kCallTroopsTime = 100;
const Vec3 kEndPointSize{0.1f, 0.5f, 0.1f};

}  // namespace

void SquadReplenishLocation::OnCreate() {
  if (!house) return;
  house->onTorched.Add(this, [] {});
  house->onDestroyed.Add(this, [this] { OnHouseDestroyed(); });
}

bool SquadReplenishLocation::Available() const {
  return !Occupied() && house && house->Intact() && !house->IsBurning();
}

bool SquadReplenishLocation::Contains(const Ref<Agent>& agent) const {
  if (!agent) return false;
  const Ref<ReplenishComponent> component = agent->GetComponent<ReplenishComponent>();
  return component && std::find(agents.begin(), agents.end(), component) != agents.end();
}

void SquadReplenishLocation::AssignSquad(Ref<EnglishSquad> squad, float replenishSeconds,
                                         float healSeconds) {
  replenishTime = replenishSeconds;
  healTime = healSeconds;
  // Reset so that the deadline of an earlier stay does not carry over; the first soldier to enter
  // sets a new one.
  healStartTime = kUnscheduled;
  currentSquad = squad;
  // The handler is made in OnIslandEnter, which therefore has to run before a squad is assigned.
  if (squad && squad->pather) squad->pather->onPathTargetChanged.Add(pathTargetHandler);
}

void SquadReplenishLocation::CallAgents(Ref<EnglishSquad> squad, int numAgents) {
  AssignSquad(squad, kCallTroopsTime, kCallTroopsTime);
  for (int i = 0; i < numAgents; ++i) AddAgent();
  // This sets squadExiting at once, so CheckStartHealing cannot start healing the new soldiers
  // while they wait to leave.
  StartExitHouse(perAgentExitTime);
}

void SquadReplenishLocation::AgentEntered(Ref<ReplenishComponent> component) {
  const Ref<Agent> agent = component->agent();
  // A straggler that comes after the exit began, or a soldier of another squad, is sent straight
  // out and never joins `agents`.
  if (squadExiting || !currentSquad || agent->squad != currentSquad) {
    component->ExitReplenishLocation(this);
    return;
  }
  SoundWrapper::PostEvent(agentEnterAudio, agent->sceneObject);
  if (agent == currentSquad->HeroAgent()) {
    // The hero goes to the front: ExitRoutine lets soldiers out from the front, and
    // OnHouseDestroyed kills from the back, so the hero leaves first and is the last to be lost.
    agents.insert(agents.begin(), component);
  } else {
    agents.push_back(component);
  }
  onAgentEntered();
  // Each arrival moves the deadline on. With a wait of 5 seconds and arrivals at 10 and 13,
  // healing starts without the stragglers once the time is past 18.
  healStartTime = Time::Now() + waitForBlockedUnitsTime;
  CheckStartHealing();
}

void SquadReplenishLocation::AgentDied(Ref<Agent> agent) {
  std::erase_if(agents,
                [&](const Ref<ReplenishComponent>& c) { return !c || c->agent() == agent; });
  // The dead soldier may have been the last one still outside, in which case everyone living is
  // now in and healing can start.
  CheckStartHealing();
}

void SquadReplenishLocation::SquadDead() {
  StopAllRoutines();
  squadExiting = false;
  squadHealing = false;
  if (currentSquad && currentSquad->pather)
    currentSquad->pather->onPathTargetChanged.Remove(pathTargetHandler);
  currentSquad = {};
}

void SquadReplenishLocation::Update() { CheckStartHealing(); }

void SquadReplenishLocation::CheckStartHealing() {
  // The test for an empty list matters: with nobody inside and nobody living, equal counts of 0
  // would pass for everyone being in.
  if (!currentSquad || squadHealing || squadExiting || agents.empty()) return;
  const bool everyoneIn =
      NumContainedAgents() == static_cast<int>(currentSquad->livingAgents.size());
  if (everyoneIn || Time::Now() > healStartTime) StartRoutine(HealRoutine());
}

Routine<> SquadReplenishLocation::HealRoutine() {
  squadHealing = true;
  SoundWrapper::PostEvent(healLoopAudio, sceneObject);
  // Goes through the squad's living soldiers, one per healTime, so stragglers who are still
  // outside are healed as well.
  for (size_t i = 0; currentSquad && i < currentSquad->livingAgents.size(); ++i) {
    co_yield Seconds{healTime};
    // A straggler may have died during the wait: the list can be shorter than before it.
    if (!currentSquad || i >= currentSquad->livingAgents.size()) break;
    if (const Ref<Agent> agent = currentSquad->livingAgents[i]) agent->FillHealth();
    onAgentHealed(static_cast<int>(i) + 1);
    SoundWrapper::PostEvent(healTickAudio, sceneObject);
  }
  // The living are counted again after each wait, so a soldier lost meanwhile is replaced too.
  // With 5 living and a maxCount of 8 three soldiers are made, one per replenishTime. The loop
  // relies on AddAgent raising the living count.
  while (currentSquad &&
         static_cast<int>(currentSquad->livingAgents.size()) < currentSquad->maxCount) {
    co_yield Seconds{replenishTime};
    if (!currentSquad) break;
    AddAgent();
    onAgentHealed(NumContainedAgents());
    SoundWrapper::PostEvent(healTickAudio, sceneObject);
  }
  SoundWrapper::PostEvent(healCompleteAudio, sceneObject);
  // StartExitHouse stops all routines, this one included, so it has to stay the last step.
  StartExitHouse(perAgentExitTime);
}

void SquadReplenishLocation::AddAgent() {
  if (!currentSquad) return;
  const Ref<Agent> soldier =
      currentSquad->CreateAgent(currentSquad->MinionPrefab(), entranceNavPos);
  soldier->Spawn();
  const Ref<ReplenishComponent> component = soldier->GetOrAddComponent<ReplenishComponent>();
  // A new soldier starts indoors without walking in, so the location that EnterReplenishLocation
  // would set is set by hand. Without it the soldier's death would not be reported here.
  component->location = this;
  component->indoors->SetActive(true);
  agents.push_back(component);
}

void SquadReplenishLocation::StartExitHouse(float initialWaitTime) {
  // Ends the healing, or an exit that is under way, so that two routines never empty `agents` at
  // the same time.
  StopAllRoutines();
  squadExiting = true;
  squadHealing = false;
  // Unsubscribed before the nav spot is set below: a change of path target that came from it would
  // otherwise start the exit again.
  if (currentSquad && currentSquad->pather)
    currentSquad->pather->onPathTargetChanged.Remove(pathTargetHandler);
  if (currentSquad && currentSquad->navSpotOccupant && !currentSquad->navSpotOccupant->GetNavSpot())
    currentSquad->navSpotOccupant->SetNavSpot(GetBestNavSpot(), true);
  StartRoutine(ExitRoutine(initialWaitTime));
}

Routine<> SquadReplenishLocation::ExitRoutine(float initialWait) {
  // Healing that was cut short never reaches its own end, so its loop sound is stopped here.
  SoundWrapper::PostEvent(healLoopAudio, SoundAction::Stop, sceneObject);
  squadExiting = true;
  if (initialWait > 0) co_yield Seconds{initialWait};
  onSquadBeginExit();
  while (!agents.empty()) {
    Exit(0);
    co_yield Seconds{perAgentExitTime};
  }
  // Kept until the last soldier is out, because AddAgent needs the squad if Exit has to make a
  // replacement.
  currentSquad = {};
  squadExiting = false;
}

Ref<NavSpot> SquadReplenishLocation::GetBestNavSpot() const {
  const Ref<Island> island = GetComponentInParent<Island>(Inactive::Include);
  if (!island || !island->navSpotter || !entranceTransform) return {};
  return island->navSpotter->GetNavSpot(entranceNavPos.Pos(), false);
}

void SquadReplenishLocation::Exit(int agentIdx) {
  try {
    const Ref<ReplenishComponent> component = agents.at(agentIdx);
    component->ExitReplenishLocation(this);
    SoundWrapper::PostEvent(agentExitAudio, component->sceneObject);
  } catch (const std::exception& error) {
    Log::Exception(error);
    // An empty entry is made good by a new soldier at the back before it is erased below: from an
    // empty entry and A the list becomes A and the new one.
    if (!agents.at(agentIdx)) AddAgent();
  }
  // Placed after the try block so that a failed exit shortens the list too; ExitRoutine loops
  // until the list is empty.
  agents.erase(agents.begin() + agentIdx);
}

void SquadReplenishLocation::LevelEnded() {
  if (!squadExiting && currentSquad && !agents.empty()) StartExitHouse(1);
}

void SquadReplenishLocation::OnLevelWon() {
  // Unlike LevelEnded, this also acts when nobody is inside; the exit routine then has no one to
  // let out and just releases the squad.
  if (currentSquad && !squadExiting) StartExitHouse(0);
}

void SquadReplenishLocation::OnPathTargetChanged(Ref<IPathTarget>) {
  StartExitHouse(perAgentExitTime);
}

void SquadReplenishLocation::OnHouseDestroyed() {
  if (!currentSquad) return;
  onSquadBeginExit();
  while (static_cast<int>(agents.size()) > maxEscapingAgents) {
    const Ref<ReplenishComponent> last = agents.back();
    // Removed before the kill, because the death can come back through AgentDied, which erases
    // from the same list. With 6 inside and maxEscapingAgents at 4, the last two die.
    agents.pop_back();
    if (last && last->agent()) last->agent()->KillImmediate();
  }
  // An exit that has already begun carries on at its own pace with the soldiers who are left.
  if (!squadExiting) StartExitHouse(0);
}

void SquadReplenishLocation::TriggerGold() {
  if (house && house->uiAnimator) house->uiAnimator->SetTrigger("Gold");
}

void SquadReplenishLocation::SetHover(bool hover) {
  if (house && house->uiAnimator) house->uiAnimator->SetBool("Hover", hover);
}

void SquadReplenishLocation::SetHighlight(bool highlight) {
  if (house && house->uiAnimator) house->uiAnimator->SetBool("Highlight", highlight);
}

Vec3 SquadReplenishLocation::GetWSCursorPos() const {
  return transform->Position() + Vec3(0, 0.5f, 0);
}

float SquadReplenishLocation::GetDistanceFrom(const NavPos& p) const {
  // Without a field, which OnIslandEnter builds, each position counts as 100 away.
  return distanceField ? distanceField->SampleDistance(p) : 100.0f;
}

void SquadReplenishLocation::SampleDistanceDir(const NavPos& p, Vec3& dir, float& dist) const {
  dir = Vec3(0);
  dist = 100;
  if (distanceField) distanceField->Sample(p, dir, dist);
}

Bounds SquadReplenishLocation::EndPointBounds() const {
  return Bounds(entranceNavPos.WPos(), kEndPointSize);
}

Vec3 SquadReplenishLocation::EndPointPosition() const { return entranceNavPos.WPos(); }

Routine<GenInfo> SquadReplenishLocation::OnIslandEnter(Ref<Island> island) {
  const Ref<NavigationMesh> mesh = island->navMesh();
  if (mesh && entranceTransform) {
    // The door's world position is turned into the mesh's own space for the search. The entrance
    // position and the distance field both rest on the vertex found; without one they are left as
    // they were.
    entranceVert =
        mesh->GetClosestVert(mesh->transform->InverseTransformPoint(entranceTransform->Position()));
    if (entranceVert) {
      entranceNavPos = NavPos(entranceVert);
      distanceField =
          std::make_unique<DistanceField>(*mesh, entranceVert->index, "ReplenishLocation");
    }
  }
  // Made once and kept, so that Remove is given the same handler that was added.
  if (!pathTargetHandler)
    pathTargetHandler = Event<Ref<IPathTarget>>::Handler(
        this, [this](Ref<IPathTarget> target) { OnPathTargetChanged(target); });
  co_yield GenInfo("SquadHealing", GenInfo::Mode::interruptable);
}

Routine<GenInfo> SquadReplenishLocation::OnIslandWipe(Ref<Island>) {
  if (currentSquad) onSquadBeginExit();
  StopAllRoutines();
  agents.clear();
  // This needs currentSquad to reach the pather, so it comes before the squad is cleared;
  // otherwise the handler would stay attached.
  if (currentSquad && currentSquad->pather)
    currentSquad->pather->onPathTargetChanged.Remove(pathTargetHandler);
  currentSquad = {};
  squadHealing = false;
  squadExiting = false;
  healStartTime = kUnscheduled;
  co_yield GenInfo("replenish", GenInfo::Mode::interruptable);
}

Routine<GenInfo> SquadReplenishLocation::OnIslandLeave(Ref<Island>) {
  co_yield GenInfo("replenish", GenInfo::Mode::interruptable);
}

void SquadReplenishLocation::OnDestroy() {
  entranceTransform = {};
  flagTransform = {};
  house = {};
  currentSquad = {};
  entranceVert = nullptr;
  distanceField.reset();
}

}  // namespace skerwind
