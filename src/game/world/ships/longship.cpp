/*
 * Carries a crew of raiders from the sea to a landing and, if launched, back out again. Setup
 * builds the walkable deck and prepares the spawning, which IncomingUpdate then spreads over the
 * crossing. A single interpolator holds the position, rising to 1 on the way in and falling back
 * to 0 on the way out, while the outgoing flag picks the direction. On arrival the hull is marked
 * on the island's navigation mesh, and the operations Explode, LandAnimComplete and
 * LaunchAnimComplete handle the shove and the changes of state. Empty ships that have landed
 * disable themselves, so launching has to enable them again.
 */
#include "game/world/ships/longship.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/renderer.h"
#include "engine/physics/collider.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/render/island/small_render.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/units/agent.h"
#include "game/units/agent_enumerators.h"
#include "game/units/body.h"
#include "game/units/brain.h"
#include "game/units/combat_audio.h"
#include "game/world/camera/camera_motion.h"
#include "game/world/ships/squad_evacuation_location.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/Boat/LandBig"},
    {engine::RequireContent::Kind::Sound, "Sfx/Boat/Depart"},
    {engine::RequireContent::Kind::Sound, "Sfx/Fall/Fall"},
    {engine::RequireContent::Kind::Sound, "Amb/Boat"}};
}  // namespace

namespace skerwind {
namespace {

const AnimationName kLand("Land");
const AnimationName kLaunch("Launch");
/// Earned by the defenders when a ship reaches the beach with every raider aboard it fallen.
constexpr std::string_view kTurnBackTheTide = "ACHIEVEMENT_TURN_BACK_THE_TIDE";

/// How far past the ship's radius its landing still shoves a defender.
constexpr float kShoveReach = 0.7f;
/// Nobody aboard: the landing shoves with this share of its force.
constexpr float kEmptyShove = 0.35f;
constexpr float kShoveKnockback = 10;
constexpr float kShoveStun = 8;
/// A shove above this knockback is heard.
constexpr float kHeardShove = 1;
constexpr float kShakeShare = 0.2f;
/// The ship shows in the raiders' field from this far out, fully within 1.
constexpr float kPresenceFar = 4;
constexpr float kPresenceNear = 1;
/// Intimidation begins within this much of the ship's way.
constexpr float kIntimidateReach = 1;
constexpr float kHardShare = 0.4f;
/// Raiders are spawned over about this many frames.
constexpr int kSpawnFrames = 10;
constexpr float kAnimatorRest = 1;
/// Deck area from the deck's extents: a margin, and the share of the box a crowd fills.
constexpr float kAreaMargin = 0.1f;
constexpr float kAreaFactor = 3.2f;

Ref<Island> IslandOf(const Ref<Landing>& landing) {
  if (!landing) return {};
  if (landing->island) return landing->island;
  return {};
}

}  // namespace

DECLARE(Longship) {
  FIELDS(navigationMesh, navMeshFilter, evacuationLocation, landForce, exitPositions, speed,
         landingSound, launchSound, knockbackSound, shipAmbiance);
  OPERATIONS(Explode, LandAnimComplete, LaunchAnimComplete);
}

Event<> Longship::onTurnedBackTheTide;

Ref<CapsuleCollider> Longship::col() {
  // Looks among inactive children too, and tries again on later calls while nothing is found;
  // length and radius are 0 until then.
  if (!_col) _col = GetComponentInChildren<CapsuleCollider>(Inactive::Include);
  return _col;
}

float Longship::length() { return col() ? col()->Height() : 0; }
float Longship::radius() { return col() ? col()->Radius() : 0; }

float Longship::area() {
  // A template's deck is not built yet: its extents come from the deck's mesh itself.
  Vec3 e = bounds.extents;
  if (e == Vec3(0) && navMeshFilter && navMeshFilter->mesh)
    e = navMeshFilter->mesh->GetBounds().extents;
  // Extents are half sizes: a deck with extents 1 by 3 gives 1.1 * 3.1 * 3.2, about 10.9.
  return (e.x + kAreaMargin) * (e.z + kAreaMargin) * kAreaFactor;
}

// The first agent still present speaks for the crew; an empty ship has no squad.
Ref<Squad> Longship::squad() const {
  for (const Ref<Agent>& agent : agents) {
    if (agent) return agent->squad;
  }
  return {};
}

Landing::ShipTravel Longship::shipTravel() const {
  return _landing ? _landing->shipTravel : Landing::ShipTravel{};
}

// The landing's direction points out to sea, so the ship looks the opposite way.
Vec3 Longship::lookDir() const { return _landing ? -_landing->dir : transform->Forward(); }

void Longship::Setup(Ref<Landing> owner) {
  _landing = owner;
  // Sets the transform directly instead of through SetPosition, so this jump gives the deck no
  // velocity.
  transform->SetPosition(MiddleBehindBow(shipTravel().startPos));

  const Ref<Mesh> deck = navMeshFilter->mesh;
  std::vector<Vec3> positions = deck->Vertices();
  std::vector<int> indices = deck->Triangles();
  // Steps the build to its end here, because the deck positions below need a finished mesh.
  for (Routine<GenInfo> build = navigationMesh->Setup(positions, indices, {}); build.Step();) {
  }
  navigationMesh->grass = 0;
  if (const Ref<Renderer> renderer = navMeshFilter->GetComponent<Renderer>())
    renderer->SetEnabled(false);
  animator = GetComponent<Animator>();

  // Starts from a real vertex, since a box begun at the origin would take in the origin as well.
  bounds = Bounds(positions.empty() ? Vec3(0) : positions.front(), Vec3(0));
  for (const Vec3& p : positions) bounds.Encapsulate(p);
  navPos = NavPos(*navigationMesh, bounds.center, false, 1);
  exitNavPos.clear();
  for (const Vec3& exit : exitPositions) {
    // Each exit starts as a copy of the deck's central position and is then moved to its own
    // place.
    NavPos at = navPos;
    at.SetPos(exit);
    exitNavPos.push_back(at);
  }
  spawnRoutine = SpawnRaiders();
  // Any part of the ship drawn with an ink line needs its smoothed normals before it is seen.
  SoftNormalsInTangents::InitializeAll(transform);
}

Routine<> Longship::SpawnRaiders() {
  co_yield NextFrame{};
  // Copied after the first wait, so agents added in between are included, and boarding or deaths
  // during later waits cannot disturb the loop.
  const std::vector<Ref<Agent>> aboard = agents;
  const int n = static_cast<int>(aboard.size());
  // Rounds up, so 25 raiders come 3 at a time over 9 frames, and a crew of 4 comes one at a time.
  const int perFrame = std::max(1, (n + kSpawnFrames - 1) / kSpawnFrames);
  for (int i = 0; i < n; ++i) {
    if (const Ref<Agent> raider = aboard.at(i)) {
      // Footsteps stay silent until IncomingUpdate turns them on halfway across.
      if (raider->body) raider->body->footstepSoundsEnabled = false;
      raider->Spawn();
    }
    if (i % perFrame == perFrame - 1) co_yield NextFrame{};
  }
}

void Longship::AddAgent(Ref<Agent> agent) {
  if (std::ranges::find(agents, agent) == agents.end()) agents.push_back(agent);
}

void Longship::RemoveAgent(Ref<Agent> agent) {
  const auto found = std::ranges::find(agents, agent);
  if (found == agents.end()) return;
  agents.erase(found);
  // The last raider to leave a beached ship stops its updates; one still at sea must go on moving.
  if (agents.empty() && landed) SetEnabled(false);
}

void Longship::OnEnable() {
  // Enabling happens again at launch, and Launch posts the ambience itself, so this must post it
  // only once.
  if (ambiencePosted) return;
  ambiencePosted = true;
  SoundWrapper::PostEvent(shipAmbiance, sceneObject);
}

void Longship::Update() {
  const float dt = Time::Delta();
  if (outgoing) {
    OutgoingUpdate(dt);
  } else {
    IncomingUpdate(dt);
  }
}

void Longship::IncomingUpdate(float dt) {
  if (interpolator < 1) {
    if (!spawnRoutine.IsDone()) spawnRoutine.Step();
    const float duration = shipTravel().duration;
    const float old = interpolator;
    // A crossing without a duration arrives at once instead of dividing by zero.
    interpolator = duration > 0 ? old + dt / duration : 1;
    if (old < 0.5f && interpolator >= 0.5f) {
      for (const Ref<Agent>& raider : agents) {
        if (raider && raider->body) raider->body->footstepSoundsEnabled = true;
      }
    }
    // Fires in the one frame that crosses the mark: with a duration of 10 and a mark of 2 seconds,
    // a step from 0.79 to 0.81 takes the time left from 2.1 to 1.9.
    if (duration * (1 - old) > arrivalSoundTime &&
        duration * (1 - interpolator) <= arrivalSoundTime)
      onShipArrival();
    SetPosition(Lerp(startPos(), endPos(), interpolator), dt);
    // Runs once, as the outer test fails from the next update on. The position is set before this
    // because StandOnBeach places the hull from it.
    if (interpolator >= 1) {
      StandOnBeach(true);
      if (animator) animator->SetTrigger(kLand);
      SoundWrapper::PostEvent(landingSound, sceneObject);
      SoundWrapper::PostEvent(shipAmbiance, SoundAction::Stop, sceneObject);
    }
  }
  if (agents.empty()) return;
  const Ref<Island> island = IslandOf(_landing);
  if (!island) return;
  if (island->english && island->english->presenceObj) {
    try {
      // Samples into copies, so if the call throws, the last known distance and direction remain.
      Vec3 direction = targetEnemyDir;
      float distance = targetEnemyDist;
      island->english->Presence().SampleFullData(_landing->navPos, distance, direction,
                                                 targetEnemyAgent);
      targetEnemyDist = distance;
      targetEnemyDir = direction;
    } catch (const std::exception&) {
      // No field yet: the defenders have not been seen.
    }
  }
  const triflow::Data record = data();
  // Only a ship nearer than the far limit adds itself to the raiders' field, and it does so anew
  // each update.
  if (record.amount > 0 && island->vikings && island->vikings->presenceObj)
    island->vikings->presenceObj->AddPending(record);
}

triflow::Data Longship::data() {
  const float r = distanceRemaining();
  // Rises as the ship closes in: 0 at a distance of 4, 0.5 at 2.5, and 1 from 1 inwards.
  const float amount = Clamp01((r - kPresenceFar) / (kPresenceNear - kPresenceFar));
  const Vec3 direction = _landing ? _landing->dir * r : Vec3(0);
  return triflow::Data(Ref<triflow::ITriFlowObject>(this), _landing ? _landing->navPos : NavPos(),
                       false, false, r, direction, amount);
}

Vec3 Longship::MiddleBehindBow(Vec3 bow) {
  // Paths are given for the bow while the transform sits amidships, half a length further out to
  // sea.
  return _landing ? bow + _landing->dir * (0.5f * length()) : bow;
}

void Longship::SetPosition(Vec3 bow, float dt) {
  const Vec3 old = transform->Position();
  const Vec3 p = MiddleBehindBow(bow);
  transform->SetPosition(p);
  // Gives the deck's mesh the ship's speed; a frame without time keeps the old velocity rather
  // than dividing by zero.
  if (dt > 0 && navigationMesh) navigationMesh->velocity = (p - old) / dt;
}

void Longship::OutgoingUpdate(float dt) {
  if (interpolator > 0) {
    const float flee = shipTravel().fleeDuration;
    // Counts down from wherever the landing left it, so the ship retraces its line stern first.
    interpolator -= flee > 0 ? dt / flee : 1;
    SetPosition(Lerp(startPos(), endPos(), interpolator), dt);
    shipLeavingUpdate(1 - interpolator);
    return;
  }
  // Reached on the update after the interpolator has run out, so listeners hear the last leaving
  // progress before the exit.
  onShipExit();
  sceneObject->SetActive(false);
  SoundWrapper::PostEvent(shipAmbiance, SoundAction::Stop, sceneObject);
}

void Longship::Explode() {
  const Ref<Island> island = IslandOf(_landing);
  if (!island || !island->english) return;
  const Vec3 c = _landing->navPos.WPos();
  const float r = radius();
  const std::vector<Ref<Agent>> near =
      AgentEnumerators::GetStaticListRadius(c, r + kShoveReach, island->english);
  for (const Ref<Agent>& defender : near) {
    if (!defender || defender->IsDead()) continue;
    const Vec3 o = defender->wPos - c;
    const ShoveForce force = Shove(Length(o), r, !agents.empty(), landForce);
    const float k = force.knockback;
    // Taking the seaward direction from the offset turns the push inland; a defender right on the
    // landing point is thrown straight inland.
    Attack shove(0, k, 0, Normalized(o - _landing->dir), c, Ref<Component>(this), squad(),
                 "Longship");
    shove.stun() = force.stun;
    shove.soundPrefix.clear();
    defender->DealDamage(shove);
    if (k > kHeardShove) CombatAudio::Request(knockbackSound.Name(), defender->sceneObject);
  }
  if (!near.empty()) {
    if (const Ref<CameraShaker> shaker = CameraShaker::Instance())
      shaker->ShakeOnce(landForce * kShakeShare);
  }
}

Longship::ShoveForce Longship::Shove(float distance, float radius, bool crewAboard,
                                     float landForce) {
  const float s = crewAboard ? 1.0f : kEmptyShove;
  // Full force within the radius, fading to none at the edge of the reach. With force 2, radius 1
  // and distance 1.35 the fade leaves 1, so a crewed ship gives knockback 10 and stun 8, an empty
  // one 3.5 and 2.8.
  const float f = landForce * (1 - InverseLerp(radius, radius + kShoveReach, distance));
  return {s * f * kShoveKnockback, s * f * kShoveStun};
}

void Longship::LandAnimComplete() {
  landed = true;
  if (agents.empty()) SetEnabled(false);
  // The animator is left running a little longer before it is switched off.
  CallAfter(kAnimatorRest, &Longship::SwitchAnimatorOff);
  if (agents.empty()) {
    onTurnedBackTheTide();
    if (BasePlatformManager* platform = BasePlatformManager::Instance())
      platform->UnlockAchievement(kTurnBackTheTide);
  }
}

void Longship::SwitchAnimatorOff() {
  if (animator) animator->SetEnabled(false);
}

void Longship::Launch() {
  StandOnBeach(false);
  // Drops the pending call to SwitchAnimatorOff, which could otherwise stop the launch animation
  // partway.
  CancelCalls();
  landed = false;
  outgoing = true;
  if (animator) {
    animator->SetEnabled(true);
    animator->SetTrigger(kLaunch);
  }
  SoundWrapper::PostEvent(launchSound, sceneObject);
  // Landing stopped the ambience, so it has to be started again for the way out.
  SoundWrapper::PostEvent(shipAmbiance, sceneObject);
  onShipLaunch();
}

// An empty ship was disabled on the beach, and without updates it would never move off.
void Longship::LaunchAnimComplete() { SetEnabled(true); }

void Longship::OnProximity(Ref<Agent> agent) {
  // Beyond a distance of 1 the first factor below would turn negative; the next test guards the
  // second in the same way.
  if (distanceRemaining() > kIntimidateReach || !_landing) return;
  const Vec3 o = agent->navPos.Pos() - _landing->navPos.Pos();
  if (SqrLength(o) > 1) return;
  // Strongest for agents at a cliff edge close to the landing: with 0.5 left to go, an offset of
  // 0.5 and cliffyness 1, it comes to 0.25, with 0.1 as the second value.
  const float v = (1 - distanceRemaining()) * (1 - Length(o)) * agent->navPos.GetCliffyness();
  agent->Intimidate(v, v * kHardShare);
}

void Longship::StandOnBeach(bool beached) {
  const Ref<Island> island = IslandOf(_landing);
  const Ref<NavigationMesh> ground = island ? island->navMesh() : Ref<NavigationMesh>();
  if (!ground) return;
  // Removing first means a repeated call never leaves two footprints for one ship.
  ground->footprints.Remove(this);
  if (!beached) return;
  // The hull lies off the shore, its bow on the landing point and its stern out to sea along the
  // landing's direction.
  const Vec3 middle = ground->WorldToLocal(transform->Position());
  // Half the hull's length in the ground's own space, so that adding and subtracting it gives the
  // two ends.
  const Vec3 seaward =
      ground->transform->InverseTransformDirection(_landing->dir) * (0.5f * length());
  ground->footprints.AddHull(this, middle + seaward, middle - seaward, radius());
}

void Longship::OnDestroy() {
  // Comes first because the footprint is keyed by this ship and must not outlive it.
  StandOnBeach(false);
  SoundWrapper::PostEvent(shipAmbiance, SoundAction::Stop, sceneObject);
  navigationMesh = {};
  navMeshFilter = {};
  evacuationLocation = {};
  agents.clear();
}

}  // namespace skerwind
