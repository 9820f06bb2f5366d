/*
 * Takes a pooled mine from the hero's hand to its blast. Setup fills the data for one lay and
 * turns on the carried state; Throw and Place move it on to flying and placed. Update ticks the
 * state root, whose handlers fly the projectile and then watch the enemy's flow field. Once the
 * mine is sprung the states are done, and the triggered clip's events call Explode and then Done.
 */
#include "game/units/melee/proximity_mine.h"

#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/fields/flow_field.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/render/island/painter.h"
#include "game/render/sprites/sprite_stamper.h"
#include "game/squads/core/faction.h"
#include "game/units/agent.h"
#include "game/units/combat_audio.h"
#include "game/units/explosion.h"
#include "game/units/ranged/projectile_math.h"
#include "game/units/ranged/simple_projectile.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/Mine/Jump"}};
}  // namespace

namespace skerwind {

DECLARE(ProximityMine) {
  FIELDS(shade, rotatedBody, explosion, stamp);
  OPERATIONS(Explode, Done);
}

ProximityMine::Data::Data(Ref<Agent> agent, Ref<ExplosionDef> def, float distance)
    : owningAgent(agent),
      owningSquad(agent ? agent->squad : Ref<Squad>()),
      explosionDef(def),
      detectionDistance(distance) {
  // The field stays null for an owner without a faction or an enemy, and WatchStep then never
  // springs the mine.
  if (agent && agent->faction && agent->faction->enemy)
    flowField = agent->faction->enemy->presenceObj;
}

// Both are defined here because the header only forward declares SimpleProjectile, and unique_ptr
// needs the whole type to delete it.
ProximityMine::ProximityMine() : projectile(std::make_unique<SimpleProjectile>()) {}
ProximityMine::~ProximityMine() = default;

void ProximityMine::OnInstantiate() {
  animator = GetComponent<Animator>();
  const StateOptions inactive{.exclusive = true};
  carried = AgentState::Create("Carried", root.RootState(), inactive);
  flying = AgentState::Create("Flying", root.RootState(), inactive);
  placed = AgentState::Create("Placed", root.RootState(), inactive);
  projectileSolver = GetComponent<HeightBasedProjectileSolver>().Get();
  // Added once per object rather than in Setup, which runs for each lay and would stack up
  // handlers.
  flying->OnUpdate.Add(this, [this] { FlightStep(); });
  placed->OnUpdate.Add(this, [this] { WatchStep(); });
}

void ProximityMine::OnGet() {}

void ProximityMine::OnDisable() {
  SelfPoolingPrefab::OnDisable();
  // Back in the pool: nobody owns it and it lies nowhere.
  data = Data();
  // The root state may not exist yet if the object is disabled before OnInstantiate has built the
  // states.
  if (root.RootState()) {
    for (const Shared<AgentState>& state : {carried, flying, placed})
      if (state) state->SetActive(false);
  }
}

void ProximityMine::Update() {
  if (root.RootState()) root.Update();
}

void ProximityMine::Setup(const Ref<Agent>& owningAgent, const Ref<ExplosionDef>& explosionDef,
                          float detectionDist) {
  data = Data(owningAgent, explosionDef, detectionDist);
  carried->SetActive(true);
}

// Moves the mine from its carrier to the island's run container, keeping its world pose so that it
// does not jump. Without an island or container the parent stays as it was.
void ProximityMine::Reparent(const NavPos& at) {
  Ref<Island> island;
  if (data.owningAgent && data.owningAgent->faction) island = data.owningAgent->faction->island();
  if (island && island->runContainer) transform->SetParent(island->runContainer, Keep::WorldPose);
}

void ProximityMine::Throw(const NavPos& navPos) {
  // FlightStep settles the mine at this stored spot, so it is set before flying begins.
  data.navPos = navPos;
  Reparent(navPos);
  if (projectileSolver)
    projectile->Launch(transform->Position(), navPos.WPos(), kGravity, *projectileSolver);
  flying->SetActive(true);
}

void ProximityMine::FlightStep() {
  projectile->Update();
  if (projectile->hasArrived()) {
    // Place snaps to the stored spot, so the last flight step need not end exactly on it.
    Place(data.navPos);
  } else {
    transform->SetPosition(projectile->position());
  }
}

void ProximityMine::Place(const NavPos& navPos) {
  data.navPos = navPos;
  Reparent(navPos);
  transform->SetPosition(navPos.WPos());
  const Vec3 n = navPos.Valid() ? navPos.GetNormal() : Vec3(0, 1, 0);
  // Normal plus up points halfway between the two: on a 30 degree slope the body leans 15 degrees,
  // while the shade and the stamp follow the full 30.
  if (rotatedBody) rotatedBody->SetRotation(LookRotation(n + Vec3(0, 1, 0)));
  if (shade) shade->SetRotation(LookRotation(n));
  if (stamp) stamp->transform->SetRotation(LookRotation(n));
  placed->SetActive(true);
}

void ProximityMine::WatchStep() {
  if (placed->TimeSinceActivation() < kArming) return;
  if (!data.flowField || !data.flowField->flowField || !data.navPos.Valid()) return;
  sample = data.flowField->flowField->SampleDistance(data.navPos);
  // The distance is measured along the field from the mine's spot and must be strictly below the
  // detection distance; a sample equal to it does nothing.
  if (sample < data.detectionDistance) Trigger();
}

void ProximityMine::Trigger() {
  // Switched off first so that WatchStep cannot spring the mine again while the clip plays.
  placed->SetActive(false);
  if (animator) animator->Play(AnimationName("Triggered"), 0, 0);
  CombatAudio::Request(jumpAudioId, sceneObject);
}

void ProximityMine::Explode() {
  if (explosion) explosion->Play();
  if (stamp && data.navPos.Valid()) stamp->Stamp(data.navPos, 1);
  Ref<Island> island;
  if (data.owningAgent && data.owningAgent->faction) island = data.owningAgent->faction->island();
  if (island && island->painter && data.navPos.Valid())
    island->painter->Paint(Bounds(data.navPos.Pos(), Vec3(1)), Painter::sootColor);
  // The particles play in any case, but stamp, soot and blast need a valid spot on the mesh.
  if (data.navPos.Valid()) {
    ExplosionHelpers::CreateExplosion(data.navPos, Random::InsideUnitSphere(), data.explosionDef,
                                      sceneObject, data.owningAgent);
  }
}

// Must come after Explode, which still reads the owner, spot and explosion that OnDisable clears.
void ProximityMine::Done() { ReturnToPool(); }

}  // namespace skerwind
