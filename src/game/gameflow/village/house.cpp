/*
 * Turns thrown torches into fire, and fire into ruin. Set-up places the house on the navigation
 * mesh, builds its states and takes its world geometry; after that Update drives the state tree,
 * whose handlers run the throw timer, burn the fire down and steer the sound. Two values describe
 * the flames: fire is the damage that torches add, and smoothFire follows it through an animator
 * and feeds the visuals. TryThrow grants a turn, TorchThrow decides whether that torch will be the
 * last, and TorchLand applies it. The fall ends in Done, which tells the village.
 */
#include "game/gameflow/village/house.h"

#include <algorithm>
#include <limits>

#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/gfx/renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/pools/list_pool.h"
#include "game/foundation/scene/scene_object_extensions.h"
#include "game/gameflow/village/village.h"
#include "game/navigation/fields/distance_field.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/platform/lights/house_light.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/House/Fire"},
    {engine::RequireContent::Kind::Sound, "Sfx/House/Destroyed"}};
}  // namespace

namespace skerwind {
namespace {

constexpr float kBurnDownSeconds = 6;
constexpr float kCoverageWeight = 0.7f;
const Vec3 kSootMargin{0.4f, 0.2f, 0.4f};
const PropertyId kFireShaderId{"_Fire"};

}  // namespace

DECLARE(House) {
  FIELDS(coinSpawnPos, localPos, doorPos, vertBounds, destroyAudioOverride, animator, uiAnimator,
         windFire, coinBounds, coinCount);
  OPERATIONS(Done, Reset, StartLevelPillaged, SetInvulnerable, PaintSoot, DebugPillage);
}

Bounds House::WorldVertBounds() const {
  const Ref<Transform> t = transform;
  Bounds box =
      Bounds::FromMinMax(t->TransformPoint(vertBounds.Min()), t->TransformPoint(vertBounds.Min()));
  // A turned or mirrored house can swap which corner is lower on an axis, so the box starts as a
  // single point and grows to take in the other corner.
  box.Encapsulate(t->TransformPoint(vertBounds.Max()));
  return box;
}

bool House::Check(const NavigationMesh& mesh) const {
  const Bounds box = WorldVertBounds();
  return std::ranges::any_of(
      mesh.verts, [&](const Vert* v) { return box.Contains(mesh.LocalToWorld(v->pos)); });
}

void House::BuildStates() {
  intactState = AgentState::Create("Intact", stateRoot, {.active = true, .exclusive = true});
  burning = AgentState::Create("Burning", intactState);
  destroying = AgentState::Create("Destroying", intactState);
  pillaged = AgentState::Create("Pillaged", stateRoot, {.exclusive = true});
  fireAudioState = AgentState::Create("FireAudio", stateRoot);
  anySmoothFire = AgentState::Create("AnySmoothFire", stateRoot);
  invulnerable = AgentState::Create("Invulnerable", stateRoot);

  intactState->OnUpdate.Add(this, &House::SetTimer);
  intactState->OnDeactivate.Add(this, &House::StopSmoothFire);
  burning->OnUpdate.Add(this, &House::BurnDown);
  burning->OnDeactivate.Add(this, &House::StopSmoothFire);
  pillaged->OnChange.Add(this, &House::OnPillagedChange);
  fireAudioState->OnActivate.Add(this, &House::StartFireAudio);
  fireAudioState->OnUpdate.Add(this, &House::FireAudioIntensity);
  fireAudioState->OnDeactivate.Add(this, &House::StopFireAudio);
  anySmoothFire->OnChange.Add(this, &House::OnSmoothFireChange);
}

void House::Setup(Ref<NavigationMesh> mesh, Ref<Village> owner) {
  SetupAllButField(std::move(mesh), std::move(owner));
  MakeDistanceField();
}

// Village may run this for several houses at once, so it must write nothing but this house's own
// members and just read the mesh. With no seeds the field stays null, which the village's sampling
// and the gizmos test for.
void House::MakeDistanceField() {
  if (!fieldSeeds.empty() && navMesh) {
    distanceField = std::make_shared<DistanceField>(*navMesh, fieldSeeds, "house");
  }
  fieldSeeds = {};
}

// Needs a mesh, but owner may be null. World positions are taken here once and not followed later,
// so the house must already stand in its final place.
void House::SetupAllButField(Ref<NavigationMesh> mesh, Ref<Village> owner) {
  village = owner;
  navMesh = mesh;
  BuildStates();

  if (windFire) windFire->SetActive(false);
  houseLight = GetComponentInChildren<HouseLight>(Inactive::Include);

  // StopSmoothFire uses this animator untested, so no state that calls it may be switched off
  // before this point.
  smoothFireAnim = TargetAnimator<float>::Create({this, [this] { return smoothFire; }},
                                                 {this, &House::SetSmoothFire}, stateRoot,
                                                 LerpTowards(1, 1), "SmoothFire");

  worldPos = transform->TransformPoint(localPos);
  worldTargetPos = windFire ? windFire->transform->Position() : worldPos;

  const Bounds box = WorldVertBounds();
  std::vector<int> listed = ListPool<int>::GetList(16);
  float nearest = std::numeric_limits<float>::max();
  for (const Vert* v : mesh->verts) {
    const Vec3 world = mesh->LocalToWorld(v->pos);
    if (!box.Contains(world)) continue;
    listed.push_back(v->index);
    // Compared as squares in house space, where doorPos lives: offsets of (0.3, 0, 0.4) and (0.6,
    // 0, 0) give 0.25 and 0.36, so the first wins. A tie keeps the earlier vertex.
    const float d = SqrLength(transform->InverseTransformPoint(world) - doorPos);
    if (d < nearest) {
      nearest = d;
      doorVert = v->index;
    }
  }
  // With no vertex inside, navPos and doorVert stay as they were and no field is made. The seeds
  // are copied because the list goes back to the pool.
  if (!listed.empty()) {
    fieldSeeds.assign(listed.begin(), listed.end());
    navPos = NavPos(mesh->verts.at(static_cast<size_t>(listed.front())));
  }
  ListPool<int>::ReturnList(std::move(listed));

  boxCollider = GetComponentInChildren<BoxCollider>(Inactive::Include);
  if (boxCollider) {
    const Ref<Transform> t = boxCollider->transform;
    Vec3 size = boxCollider->Size();
    // A mirrored house flips the collider's x size to match: scale -1 and size 2 give -2, so the
    // size becomes -2. On a second set-up the product is 2 and nothing flips.
    if (transform->WorldScale().x * size.x < 0) {
      size.x = -size.x;
      boxCollider->SetSize(size);
    }
    boxCollider->SetEnabled(true);
    const Vec3 a = t->TransformPoint(boxCollider->Center() - size * 0.5f);
    const Vec3 b = t->TransformPoint(boxCollider->Center() + size * 0.5f);
    bounds = Bounds((a + b) * 0.5f, glm::abs(b - a));
    StandWalls(!IsPillaged());
  }
  if (village) village->AddCoverage(bounds, kCoverageWeight);

  suppressAudio = false;
  if (!coinContainer) coinContainer = AddEmptyChild(transform, "CoinContainer");
  coinContainer->SetPosition(worldTargetPos);
}

// The setter that smoothFireAnim drives. Inactive renderers are included because the flames are
// still switched off when the first value above 0 arrives. Switching anySmoothFire in turn starts
// or stops the sound, through UpdateFireAudio.
void House::SetSmoothFire(float value) {
  smoothFire = value;
  if (windFire) {
    for (const Ref<Renderer>& renderer :
         windFire->GetComponentsInChildren<Renderer>(Inactive::Include)) {
      renderer->properties.SetFloat(kFireShaderId, value);
    }
    windFire->SetActive(value > 0);
  }
  anySmoothFire->SetActive(value > 0);
  if (animator) animator->SetFloat("Fire", value);
}

bool House::Intact() const {
  return intactState && intactState->IsActive() && !destroying->IsActive();
}

// True from the moment the house is doomed, while IsPillaged waits for the torch to land. Testing
// pillaged alone for null is enough, as the states are created together.
bool House::Destroyed() const {
  return pillaged && (pillaged->IsActive() || destroying->IsActive());
}

void House::AddArsonist(Ref<Component> arsonist) {
  if (std::ranges::find(arsonists, arsonist) == arsonists.end()) arsonists.push_back(arsonist);
}

void House::RemoveArsonist(Ref<Component> arsonist) { std::erase(arsonists, arsonist); }

bool House::TryThrow(Ref<Component> arsonist) {
  if (timer > 0 || !Intact() || arsonists.empty() || arsonists.front() != arsonist) return false;
  // The thrower goes to the back: A, B, C becomes B, C, A. The timer is then 1, so at a rate of 2
  // the next turn comes half a second later.
  arsonists.erase(arsonists.begin());
  arsonists.push_back(arsonist);
  timer += 1;
  return true;
}

// The number of arsonists sets the pace, and the timer stands still once the house is doomed. At
// rate 0.5 a step of 0.1 seconds takes 1 down to 0.95.
void House::SetTimer() {
  if (destroying->IsActive() || timer <= 0) return;
  const float rate =
      village ? village->timerPerArsonist.Evaluate(static_cast<float>(arsonists.size())) : 1.0f;
  timer = std::clamp(timer - Time::Delta() * rate, 0.0f, 1.0f);
}

void House::TorchThrow(Ref<Component> torch) {
  // A ruin is no target: a torch in flight toward it changes nothing.
  if (IsPillaged()) return;
  // With torchDamage 0.4 and arsonists still queued, three landings make 0.4, 0.8 and 1.2, so a
  // fourth torch is already the fatal one when it is thrown. Exactly 1 is not enough.
  if (fire > 1) {
    destroying->SetActive(true);
    killer = torch;
  }
}

void House::TorchLand(Ref<Component> torch) {
  onTorched();
  // A torch that comes down on a ruin must not light it again, nor make it fall twice.
  if (IsPillaged()) return;
  // While Destroying is on, whichever torch lands first brings the house down, not just the
  // killer. Two empty references also match, which is how DebugPillage ruins a house whose fire is
  // low.
  if (torch == killer || destroying->IsActive()) {
    // By now the torch has raised onTorched, but it neither ruins the house nor adds fire.
    if (invulnerable->IsActive()) return;
    pillaged->SetActive(true);
    SoundWrapper::PostEvent(
        destroyAudioOverride.Name().empty() ? destroyAudio : destroyAudioOverride, sceneObject);
    killer = {};
    PaintSoot();
    return;
  }
  burning->SetActive(true);
  fire += village ? village->torchDamage : 0.0f;
}

// Fire falls just while nobody is queued. Dropping below 0 switches Burning off, whose handler
// already sends the flames to 0, so the target is set below only if Burning is still on.
void House::BurnDown() {
  if (arsonists.empty()) {
    fire -= Time::Delta() / kBurnDownSeconds;
    if (fire < 0) {
      fire = 0;
      burning->SetActive(false);
    }
  }
  if (houseLight) houseLight->SetHouseBurning(fire > 0);
  if (burning->IsActive()) smoothFireAnim->SetTarget(fire);
}

void House::OnPillagedChange(bool active) {
  if (animator) animator->SetBool("Pillaged", active);
  StandWalls(!active);
}

void House::StandWalls(bool standing) {
  // Standing walls are walked round, and entered only by the door; a ruin is rubble underfoot.
  if (!navMesh || !boxCollider) return;
  // Removing first keeps one entry for this house however often this is called. The key is the
  // house pointer, so OnDestroy must remove it too.
  navMesh->footprints.Remove(this);
  if (!standing) return;
  const Vec3 lo = navMesh->WorldToLocal(bounds.Min()), hi = navMesh->WorldToLocal(bounds.Max());
  navMesh->footprints.AddBox(this, Bounds((lo + hi) * 0.5f, glm::abs(hi - lo)));
}

void House::OnSmoothFireChange(bool) { UpdateFireAudio(); }

void House::SetSuppressAudio(bool suppress) {
  suppressAudio = suppress;
  if (fireAudioState) UpdateFireAudio();
}

void House::StartFireAudio() {
  SoundWrapper::PostEvent(fireAudio, sceneObject);
  SoundWrapper::SetParameter(fireAudio, "Intensity", smoothFire, sceneObject);
}

void House::FireAudioIntensity() {
  SoundWrapper::SetParameter(fireAudio, "Intensity", smoothFire, sceneObject);
}

void House::StopFireAudio() {
  SoundWrapper::PostEvent(fireAudio, SoundAction::Stop, sceneObject);
  SoundWrapper::SetParameter(fireAudio, "Intensity", 0, sceneObject);
}

void House::Done() {
  onDestroyed();
  if (village) village->HousePillaged(this);
  // Cuts the flames at once, where StopSmoothFire just gives them a target of 0 to ease towards.
  if (smoothFireAnim) smoothFireAnim->SetTargetAndCurrent(0);
}

void House::PaintSoot() {
  if (!village) return;
  Bounds box = bounds;
  box.extents += kSootMargin;
  village->PaintSoot(box);
}

void House::Reset() {
  for (const Ref<ParticleSystem>& particles :
       GetComponentsInChildren<ParticleSystem>(Inactive::Include)) {
    particles->Clear();
  }
  StopAllRoutines();
  if (!IsSetUp()) return;
  smoothFireAnim->SetTargetAndCurrent(0);
  fire = 0;
  invulnerable->SetActive(false);
  // Intact and Pillaged exclude each other, so this takes a ruin out of Pillaged, and
  // OnPillagedChange stands its walls up again.
  intactState->SetActive(true);
  burning->SetActive(false);
  destroying->SetActive(false);
  anySmoothFire->SetActive(false);
  fireAudioState->SetActive(false);
  smoothFireAnim->SetTargetAndCurrent(0);
  suppressAudio = false;
  killer = {};
  if (coinContainer) coinContainer->SetPosition(worldTargetPos);
}

// Done is not reached this way, so the village marks the ruin as fallen itself in
// ApplyHouseStates.
void House::StartLevelPillaged() {
  if (!pillaged) return;
  pillaged->SetActive(true);
  ShowRuin();
}

void House::ShowRuin() {
  // Straight to the ruin: the fall, and the `Done` at its end, belong to a house that falls now.
  if (animator && animator->HasState(kRuinState)) {
    animator->Play(kRuinState);
    animator->Advance(0);
  }
}

void House::OnEnable() {
  // An animator starts over when its object comes on, so a ruin has to be shown again.
  if (!IsPillaged() || !animator) return;
  animator->SetBool("Pillaged", true);
  ShowRuin();
}

void House::SetInvulnerable() {
  if (invulnerable) invulnerable->SetActive(true);
}

void House::DebugPillage() {
  TorchThrow({});
  TorchLand({});
}

void House::PillageAll() {
  if (!Village::current) return;
  for (const Ref<House>& house : Village::current->houses) house->DebugPillage();
}

void House::Update() {
  if (IsSetUp()) stateRoot.Update();
}

void House::OnDrawGizmos() {
  if (coinBounds.Size().x * coinBounds.Size().y * coinBounds.Size().z > 0) {
    Gizmos::DrawWireCube(coinBounds.center, coinBounds.Size());
  }
  for (const Ref<Component>& arsonist : arsonists) {
    if (arsonist) Gizmos::DrawLine(arsonist->transform->Position(), transform->Position());
  }
  const Vec3 door = transform->TransformPoint(doorPos);
  Gizmos::DrawRay(door, {0, 0.2f, 0});
}

void House::OnDrawGizmosSelected() {
  const Mat4 world = Gizmos::matrix;
  Gizmos::matrix = transform->LocalToWorld();
  Gizmos::DrawWireCube(vertBounds.center, vertBounds.Size());
  Gizmos::matrix = world;
  // The field as posts over its vertices, higher where the house is further away.
  if (!distanceField || !navMesh) return;
  for (const Vert* v : navMesh->verts) {
    const float d = distanceField->GetDistance(v);
    Gizmos::color = Lerp(kYellow, kRed, d / 4);
    // Posts grow up to distance 4: 0.12 tall at 2, and 0.22 from 4 on.
    Gizmos::DrawRay(v->WPos(), {0, 0.02f + 0.05f * std::min(d, 4.0f), 0});
  }
  Gizmos::color = kWhite;
}

// The footprint goes while the mesh is still known. With navMesh dropped, a handler run by
// stateRoot.OnDestroy cannot stand the walls up again. Those handlers use smoothFireAnim and the
// states untested, so these are released after it.
void House::OnDestroy() {
  if (navMesh) navMesh->footprints.Remove(this);
  distanceField.reset();
  navMesh = {};
  arsonists.clear();
  village = {};
  stateRoot.OnDestroy();
  smoothFireAnim.reset();
  intactState = burning = destroying = pillaged = fireAudioState = anySmoothFire = invulnerable =
      nullptr;
  doorVert = -1;
  windFire = {};
}

}  // namespace skerwind
