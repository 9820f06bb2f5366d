/*
 * Finds a ship's way in and its beaching place, and makes the ship with its crew. Init() gives the
 * landing its island, without which TryPlace() fails. TryPlace() tests the way in and the beached
 * hull, as boxes in space and time, against the landings already accepted; only a success writes
 * the pose and `dir` that Spawn() uses. Spawn() builds the ship in a switched-off object, Launch()
 * switches it on, and Reset() destroys it before the next Spawn().
 */
#include "game/squads/raiders/raid/landing.h"

#include <algorithm>

#include "engine/core/clone.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/math/ray.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/foundation/geometry/intersections.h"
#include "game/foundation/scene/layer_master.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/render/corpses/corpse_manager.h"
#include "game/render/island/fog.h"
#include "game/render/units/extra_renderers.h"
#include "game/squads/core/squad.h"
#include "game/squads/raiders/pirate.h"
#include "game/squads/raiders/raid/raid_records.h"
#include "game/squads/raiders/viking_agent.h"
#include "game/squads/raiders/viking_reference.h"
#include "game/units/agent.h"
#include "game/world/ships/longship.h"

namespace skerwind {
namespace {

/// How far back the way in is searched for where it enters the haze.
constexpr float kSearchBack = 50;
/// Where a ship starts when its way in never meets the haze.
constexpr float kFallbackStart = 6;
constexpr float kRadiusShare = 0.9f;
constexpr float kLengthShare = 0.8f;

}  // namespace

DECLARE(Landing) {
  FIELDS(shipPrefab, shipGroup, shipLoads, timeOffset, timeScale, dir, placed, spawnedShip, island);
}

// The ray runs from the sea towards `pos`, so the hit is where the way in enters the collider.
// Over 20 units, a `speed` of 8 gives 2.5 s in and a `fleeSpeed` of 4 gives 5 s out.
Landing::ShipTravel::ShipTravel(Vec3 pos, Vec3 direction, float speed, float fleeSpeed,
                                Ref<Collider> col)
    : endPos(pos) {
  const Ray ray(pos - direction * kSearchBack, direction);
  const RaycastHit hit = col ? col->Raycast(ray, kSearchBack) : RaycastHit{};
  startPos = hit ? hit.point : pos - direction * kFallbackStart;
  distance = Distance(startPos, endPos);
  duration = distance / speed;
  fleeDuration = distance / fleeSpeed;
}

// The bow's path is the middle line of the box's lower face; raising the box by half its thickness
// covers the time after the bow's coming. The thickness is measured across the slope: a path 40
// long that rises 30 gives `along` 50 and `forward.y` 0.6, so a hull of 5 has `h` 3. Straight up
// that is 3.75, or 37.5 s, the time the hull needs to pass.
Landing::ColCube::ColCube(Vec3 startPos, Vec3 endPos, float radius, float length) {
  const Quat rotation = LookRotation(endPos - startPos, kUp);
  const Vec3 forward = rotation * kForward;
  const Vec3 up = rotation * kUp;
  const float h = length * forward.y;
  const float along = Distance(startPos, endPos);
  const Vec3 centre = (startPos + endPos) * 0.5f + up * (h * 0.5f);
  mat = Trs(centre, rotation, Vec3(2 * radius, h, along));
}

Landing::ColCube::ColCube(Vec3 direction, Vec3 pos, float length, float radius, float minY,
                          float maxY) {
  const Quat rotation = LookRotation(direction, kUp);
  Vec3 centre = pos + rotation * Vec3(0, 0, length * 0.5f);
  // Replaces the height taken from `pos`; `direction` must be level for the box to stand upright.
  centre.y = (minY + maxY) * 0.5f;
  mat = Trs(centre, rotation, Vec3(2 * radius, maxY - minY, length));
}

bool Landing::ColCube::CheckBox(const ColCube& other) const {
  return Intersections::OrientedBoxBox(mat, other.mat);
}

float Landing::radius() const { return kRadiusShare * shipPrefab->radius(); }
float Landing::length() const { return kLengthShare * shipPrefab->length(); }
float Landing::speed() const { return shipPrefab->speed; }

int Landing::bounty() const {
  int sum = 0;
  for (const Ref<ShipLoad>& load : shipLoads) sum += load->bounty();
  return sum;
}

int Landing::agentCount() const {
  int sum = 0;
  for (const Ref<ShipLoad>& load : shipLoads) sum += load->count;
  return sum;
}

float Landing::agentArea() const {
  float sum = 0;
  for (const Ref<ShipLoad>& load : shipLoads) sum += load->area();
  return sum;
}

float Landing::startTime() const {
  if (!shipGroup) return timeOffset;
  const Ref<Wave> wave = shipGroup->wave;
  return shipGroup->startTime() + timeOffset * (wave ? wave->timeSpreadShip : 0);
}

Vec3 Landing::pos() const { return transform->Position(); }

Ref<ShipLoad> Landing::randomLoad() const {
  if (shipLoads.empty()) return {};
  return shipLoads.at(Random::Range(0, static_cast<int>(shipLoads.size())));
}

void Landing::Init(Ref<Island> owner) {
  island = owner;
  timeOffset = Random::Value();
  sceneObject->layer = LayerMaster::landings.Id();
}

void Landing::AddShipLoad(Ref<ShipLoad> load) {
  // Leaves the former landing first, so that a load stands in one list only; adding it again to
  // the same landing moves it to the end.
  if (load->landing) std::erase(load->landing->shipLoads, load);
  shipLoads.push_back(load);
  load->landing = Ref<Landing>(this);
  load->transform->SetParent(transform);
}

// Tries one place and takes it when free. This landing must not yet be in `existingLandings`, or
// its new box would collide with itself. A failed try can leave rejected boxes in `moveCube` and
// `standCube`, so they count only after a success.
bool Landing::TryPlace(const NavPos& at, Vec3 direction, float speedMultiplier,
                       std::vector<Ref<Landing>>& existingLandings) {
  Vec3 d = direction;
  d.y = 0;
  d = Normalized(d);
  Vec3 p = at.Pos();
  p.y = 0;
  if (!island) {
    Log::Info("No island");
    return false;
  }
  const Ref<Collider> fogRing =
      island->fog ? Ref<Collider>(island->fog->capsuleCollider) : Ref<Collider>();
  const ShipTravel travel(p, -d, shipPrefab->speed * speedMultiplier, shipPrefab->speed, fogRing);

  // The ship's bow follows the way in and lies on the landing point once beached, so a place on
  // the way is taken from the bow's coming until the stern has passed, a hull's length later.
  const float hull = shipPrefab->length();
  const float start = startTime();
  const Vec3 from(travel.startPos.x, kTimeHeight * start, travel.startPos.z);
  const Vec3 to(travel.endPos.x, kTimeHeight * (start + travel.duration), travel.endPos.z);
  moveCube = ColCube(from, to, radius(), hull);
  // Overlap means the same place at the same time: a way that crosses another's after its stern
  // has passed lies above it and is allowed.
  const auto collides = [&existingLandings](const ColCube& cube) {
    return std::ranges::any_of(existingLandings, [&cube](const Ref<Landing>& other) {
      return cube.CheckBox(other->moveCube) || cube.CheckBox(other->standCube);
    });
  };
  if (collides(moveCube)) return false;
  // The beached hull, from the landing point out to sea, from the ship's arrival on.
  standCube = ColCube(d, p, hull, radius(), kTimeHeight * (start + travel.duration), kStandTop);
  if (collides(standCube)) return false;

  // The cast starts where the ship does and stops short, so that the shore at the landing point
  // does not count: with a distance of 30 and a radius of 2 the sphere's centre travels 26, and
  // its front ends 2 before the point.
  const Ray rock(p + d * travel.distance, -d);
  if (Physics::SphereCast(rock, radius(), travel.distance - 2 * radius(), LayerMaster::moduleMask))
    return false;

  shipTravel = travel;
  navPos = at;
  transform->SetPosition(p);
  transform->SetRotation(LookRotation(d, kUp));
  dir = d;
  existingLandings.push_back(Ref<Landing>(this));
  placed = true;
  return true;
}

Ref<Longship> Landing::Spawn() {
  // Switched off first, so that the ship made under it stays inactive until Launch().
  sceneObject->SetActive(false);
  const Ref<Longship> ship = Instantiate(shipPrefab, pos(), LookRotation(dir, kUp), transform);
  ship->transform->SetRotation(AngleAxis(180, kUp) * ship->transform->Rotation());
  ship->Setup(Ref<Landing>(this));
  const Ref<Squad> squad = shipGroup ? shipGroup->squad() : Ref<Squad>();

  const Vec3 e = ship->navigationMesh->bounds.extents;
  const int n = agentCount();
  int k = 0;
  for (const Ref<ShipLoad>& load : shipLoads) {
    const Ref<Agent> kind = load->vikingRef ? load->vikingRef->agent() : Ref<Agent>();
    for (int i = 0; i < load->count && kind && squad; ++i, ++k) {
      // `k` counts through all loads, so the crew spreads along the whole deck towards the bow. Of
      // 10 raiders the first gets 0.15, the ninth 0.95 and the tenth 1.05, clamped to 1; with a
      // half-length of 5 that is z -3.5, 4.5 and 5.
      const float fraction = Clamp01((static_cast<float>(k) + 1.5f) / static_cast<float>(n));
      const float z = -e.z + 2 * e.z * fraction;
      const float x = Random::Range(-e.x, e.x);
      NavPos deck = ship->navPos;
      deck.SetPos(Vec3(x, 0, z));
      const Ref<Agent> raider = squad->CreateAgent(kind, deck);
      Ref<Pirate> pirate = raider->GetComponent<Pirate>();
      if (!pirate) pirate = raider->sceneObject->AddComponent<Pirate>();
      pirate->AddToLongship(ship);
      Ref<VikingAgent> viking = raider->GetComponent<VikingAgent>();
      if (!viking) {
        viking = raider->sceneObject->AddComponent<VikingAgent>();
        static_cast<IAgentSetup&>(*viking).Setup(raider);
      }
      viking->vikingReference = load->vikingRef;
    }
  }
  // Those who fall on the deck stay there: ready the deck's corpses for the crew ahead of time.
  if (const Ref<CorpseManager> corpses = ship->navigationMesh->GetComponent<CorpseManager>()) {
    corpses->corpseCount = std::max(1, ship->numVikings());
    corpses->Precache();
  }
  spawnedShip = ship;
  ExtraRenderers::InitializeAll(ship->transform);
  return ship;
}

Ref<Longship> Landing::Launch() {
  sceneObject->SetActive(true);
  return spawnedShip;
}

void Landing::Reset() {
  if (spawnedShip) Destroy(spawnedShip->sceneObject);
  spawnedShip = {};
}

Ref<Landing> Landing::Duplicate() {
  const Ref<SceneObject> copy = Instantiate(sceneObject, transform->Parent());
  copy->SetName(sceneObject->Name());
  const Ref<Landing> landing = copy->GetComponent<Landing>();
  landing->shipGroup = {};
  // Otherwise Reset() on the copy could destroy the original's ship.
  landing->spawnedShip = {};
  landing->placed = false;
  // The list is rebuilt from the copied children, so that the copy holds its own loads, each once.
  landing->shipLoads.clear();
  for (const Ref<ShipLoad>& load : copy->GetComponentsInChildren<ShipLoad>(Inactive::Include)) {
    load->landing = {};
    landing->AddShipLoad(load);
  }
  landing->timeOffset = timeOffset;
  landing->island = island;
  if (shipGroup) shipGroup->AddLanding(landing);
  return landing;
}

void Landing::OnDestroy() {
  shipLoads.clear();
  spawnedShip = {};
}

}  // namespace skerwind
