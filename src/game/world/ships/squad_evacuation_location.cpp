/*
 * Turns a beached ship into a path target for a fleeing squad and passes on the news of its
 * departure. Setup copies what it needs from the ship and its landing, builds a distance field
 * around the landing point and subscribes to the ship's leaving events. Path queries then read
 * that field from afar and switch to a straight line close in. Launch hands over to the ship,
 * whose progress comes back through the two subscribed handlers.
 */
#include "game/world/ships/squad_evacuation_location.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "game/navigation/fields/distance_field.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/squads/player/english_squad.h"
#include "game/units/agent.h"
#include "game/world/ships/longship.h"

namespace skerwind {
namespace {

const AnimationName kHover("Hover");
const AnimationName kHighlight("Highlight");
/// The distance of a ship that has no way to it.
constexpr float kNoWay = 100;

}  // namespace

DECLARE(SquadEvacuationLocation) { FIELDS(ship, uiAnimator); }

float SquadEvacuationLocation::radius() const { return ship ? ship->radius() : 0; }

// The area test is strict, and `_area` is 0 until Setup has run, so before that even a squad
// needing 0 is refused.
bool SquadEvacuationLocation::IsAvailable(float requiredArea) const {
  return ship && ship->landed && !ship->hasAnyVikings() && requiredArea < _area && !squad;
}

void SquadEvacuationLocation::Setup() {
  if (!ship) return;
  _area = ship->area();
  // Only a ship that a landing launched has a beach to be reached from.
  if (!ship->landing()) return;
  const Ref<Landing> landing = ship->landing();
  _entryNavPos = landing->navPos;
  // The ship's position is its middle, so the bow lies half a length ahead: 2 forward for a ship 4
  // long.
  const Vec3 bow =
      ship->transform->Position() + ship->transform->Forward() * (ship->length() * 0.5f);
  _localNavPos = NavPos(*ship->navigationMesh, bow, true, 1);
  if (const NavigationMesh* mesh = _entryNavPos.GetNavigationMesh()) {
    if (const Vert* seed = _entryNavPos.GetClosestVert())
      _distanceField = std::make_shared<DistanceField>(*mesh, seed->index, "EvacuationLocation");
  }
  SetHighlight(false);
  ship->onShipExit.Add(this, &SquadEvacuationLocation::OnShipExit);
  ship->shipLeavingUpdate.Add(this, &SquadEvacuationLocation::OnShipLeaving);
}

// Assigning an empty reference makes the place free again for IsAvailable.
void SquadEvacuationLocation::AssignSquad(Ref<EnglishSquad> newSquad) { squad = newSquad; }

void SquadEvacuationLocation::AddAgent(Ref<Agent> agent) { agentsOnBoard.push_back(agent); }

void SquadEvacuationLocation::RemoveAgent(Ref<Agent> agent) {
  if (dropped) return;
  std::erase(agentsOnBoard, agent);
}

bool SquadEvacuationLocation::Contains(Ref<Agent> agent) const {
  return std::ranges::find(agentsOnBoard, agent) != agentsOnBoard.end();
}

void SquadEvacuationLocation::Launch() {
  ship->Launch();
  // Set before the event, so that its listeners already see HasDeparted() as true.
  departed = true;
  onEvacuationDepart();
}

void SquadEvacuationLocation::SetHighlight(bool enabled) {
  if (uiAnimator && sceneObject->IsActiveInHierarchy()) uiAnimator->SetBool(kHighlight, enabled);
}

void SquadEvacuationLocation::SetHover(bool enabled) {
  if (uiAnimator) uiAnimator->SetBool(kHover, enabled);
}

Vec3 SquadEvacuationLocation::GetWSCursorPos() const {
  return ship && ship->navigationMesh ? ship->navigationMesh->transform->Position()
                                      : transform->Position();
}

bool SquadEvacuationLocation::StraightLine(const NavPos& at) const {
  return _entryNavPos.Valid() && at.TriCast(_entryNavPos);
}

// Off the island the distance is 0, which counts as arrived. With a clear line, a field distance
// of 1.4 gives way to the straight one, while 1.5 is kept; without a field, 100 rules out the
// shortcut.
float SquadEvacuationLocation::GetDistanceFrom(const NavPos& at) const {
  const NavigationMesh* mesh = at.GetNavigationMesh();
  if (!mesh || !mesh->OnIsland()) return 0;
  const float d = _distanceField ? _distanceField->SampleDistance(at) : kNoWay;
  if (d < kStraightWalk && StraightLine(at)) return Distance(at.WPos(), EndPointPosition());
  return d;
}

void SquadEvacuationLocation::SampleDistanceDir(const NavPos& at, Vec3& dir, float& dist) const {
  const NavigationMesh* mesh = at.GetNavigationMesh();
  if (!mesh || !mesh->OnIsland()) {
    dir = Vec3(0);
    dist = 0;
    return;
  }
  dir = Vec3(0);
  dist = kNoWay;
  if (_distanceField) _distanceField->Sample(at, dir, dist);
  if (dist < kStraightWalk && StraightLine(at)) {
    const Vec3 v = EndPointPosition() - at.WPos();
    dist = Length(v);
    // Beyond 1 away this is a unit direction; nearer it shrinks with the distance, so 0.4 away
    // gives length 0.4.
    dir = ClampLength(v, 1);
  }
}

Bounds SquadEvacuationLocation::EndPointBounds() const {
  return Bounds(EndPointPosition(), Vec3(0.1f, 0.5f, 0.1f));
}

Vec3 SquadEvacuationLocation::EndPointPosition() const {
  return _entryNavPos.Valid() ? _entryNavPos.WPos() : transform->Position();
}

void SquadEvacuationLocation::OnShipLeaving(float ratio) {
  // Each update past the halfway mark raises this again, so listeners must bear repeats.
  if (ratio > 0.5f) onEvacuationConfirm();
}

void SquadEvacuationLocation::OnShipExit() {
  // Listeners run before the loop, while the agents' navigation has yet to be switched off.
  onEvacuationCompleted();
  for (const Ref<Agent>& agent : agentsOnBoard) {
    if (agent) agent->navigationState->SetActive(false);
  }
}

void SquadEvacuationLocation::OnEnable() { SetHighlight(false); }

void SquadEvacuationLocation::OnDestroy() {
  ship = {};
  _distanceField.reset();
  squad = {};
  agentsOnBoard.clear();
  // From here on RemoveAgent returns at once, the list being already empty.
  dropped = true;
}

}  // namespace skerwind
