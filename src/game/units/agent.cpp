/*
 * Moves one unit over the navigation mesh, takes its hits and carries it from setup to
 * destruction. A tree of states steers it: alive, grounded and spawned together switch a combined
 * state, whose handlers keep the unit's data in order. Setup has to run before Spawn and before
 * the fixed step, because it builds the tree, the caches and the position. Each fixed step samples
 * the enemy and the order, updates the states, and then spends the walk, force, velocity and look
 * that have been gathered. Hits add to the velocity, which a later step on the ground spends.
 */
#include "game/units/agent.h"
#include "game/foundation/pools/prefab_manager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/foundation/math/extra_math.h"
#include "game/gameflow/level/level_seams.h"
#include "game/heroes/hero_definition.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/render/effects/reusable_effect.h"
#include "game/render/units/batched_sprite.h"
#include "game/render/units/sprite_animator.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_template.h"
#include "game/units/body.h"
#include "game/units/brain.h"
#include "game/units/combat_audio.h"
#include "game/units/level_parts.h"
#include "game/units/ragdoller.h"
#include "game/units/stun.h"

namespace skerwind {

DECLARE(Agent) {
  FIELDS(maxHealth, maxSpeed, hurtSound, shadow, uniqueDebugColor);
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound}, {"hurtSound"});
  OPERATIONS(StartThrow, Throw, DoAnimationAction);
}

// Holds a unit from its spawn until it is unspawned or destroyed.
std::vector<Ref<Agent>> Agent::allActive;

namespace {

/// A player unit's debug colour is its hero's colour times this.
constexpr float kHeroDebugBrightening = 1.5f;

// Removes the first match and keeps the order of the rest. An absent item is no error, so
// OnDestroy can call this for a unit that the spawned state's handler has already taken out.
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, const T* item) {
  const auto found = std::find(list.begin(), list.end(), item);
  if (found != list.end()) list.erase(found);
}

/// The player's squads are the only ones with a place in the level's flow. A class test, where a
/// `dynamic_cast` would walk the hierarchy's names, once a unit a step.
const IPlayerSquad* PlayerSquadOf(const Squad* squad) {
  // The static cast below is valid only because of this class test.
  if (!squad || !squad->GetClass().IsA(ClassOf<EnglishSquad>())) return nullptr;
  return static_cast<const EnglishSquad*>(squad);
}

/// The limit of the looks' turns last asked for, made again for another: most looks share one.
const AngleLimit& LookLimit(float degrees) {
  thread_local AngleLimit limit(0);
  // Bits are compared because a NaN would never equal itself and would rebuild the limit at each
  // call.
  if (std::bit_cast<uint32_t>(degrees) != std::bit_cast<uint32_t>(limit.Degrees()))
    limit = AngleLimit(degrees);
  // The reference is to the thread's one limit, which the next call for another angle overwrites,
  // so use it at once.
  return limit;
}

}  // namespace

Agent::~Agent() { EchoNoMore(); }

// The states are shared and may outlive the agent, while their echoes point at its own flags.
// Cutting them keeps a late change from writing into a dead agent. States that are still null,
// before Setup, are skipped.
void Agent::EchoNoMore() {
  for (const Shared<AgentState>* state : {&aliveAndGrounded, &groundedState, &moveAnimateState}) {
    if (*state) (*state)->EchoTo(nullptr);
  }
}

bool Agent::IsEnglish() const { return faction && faction->side == Faction::Side::English; }
bool Agent::IsViking() const { return faction && faction->side == Faction::Side::Viking; }
float Agent::Scale() const { return transform->LocalScale().x; }
void Agent::SetScale(float value) { transform->SetLocalScale(Vec3(value)); }
void Agent::SetLevel(int level) {
  if (const Ref<EnglishSquad> english = squad ? squad.As<EnglishSquad>() : Ref<EnglishSquad>()) {
    const int templateLevel = english->squadTemplate ? english->squadTemplate->level : 0;
    // Squad level 1 with template level 1 gives a scale of 1, and 3 with 2 gives 1.18. The level
    // passed in does not enter here; it goes only to the parts below.
    SetScale(static_cast<float>(english->level + templateLevel - 2) * 0.06f + 1);
  }
  for (const Ref<ILevelComponent>& part :
       GetComponentsInChildren<ILevelComponent>(Inactive::Include))
    part->OnSetLevel(this, level);
}

void Agent::UpdateVisuals() {
  for (const Ref<IUpdateVisuals>& part : GetComponentsInChildren<IUpdateVisuals>(Inactive::Include))
    part->UpdateVisuals();
}

// Grows with volume: a scale of 1.2 gives 1.728, so the same knock adds only about 0.58 of the
// speed.
float Agent::Mass() const { return Scale() * Scale() * Scale(); }
float Agent::ChestHeight() const { return transform->LocalScale().y * kChestHeight; }
Vec3 Agent::ChestPos() const { return transform->Position() + ChestOffset(); }

Vec3 Agent::LookDir() const {
  // The cross product with the ground's normal gives a direction that lies along the slope, where
  // the transform's forward would ignore it.
  if (navPos.Valid()) return Cross(transform->Right(), navPos.GetNormal());
  return transform->Forward();
}

Ref<SphereCollider> Agent::Col() {
  // Only a found collider is remembered; without one, each call searches again.
  if (!_col) _col = GetComponent<SphereCollider>();
  return _col;
}

void Agent::SetCollider(bool v) {
  if (const Ref<SphereCollider> col = Col()) col->SetEnabled(v);
}

void Agent::SetDebugColor() {
  if (faction && faction->side != Faction::Side::English) {
    uniqueDebugColor = faction->color;
    return;
  }
  // English units and those without a faction get here. Without a hero record the colour stays as
  // it was.
  const auto* player = dynamic_cast<const IPlayerSquad*>(squad.Get());
  if (const Shared<HeroDefinition> hero = player ? player->HeroRecord() : nullptr)
    uniqueDebugColor = hero->GetColor() * kHeroDebugBrightening;
}

void Agent::Setup(const NavPos& at) {
  // The parent is set before the local position, because Pos() is given in the mesh's own space.
  transform->SetParent(at.GetNavigationMesh()->transform, Keep::LocalPose);
  wPos = at.WPos();
  transform->SetLocalPosition(at.Pos());
  beats.emplace(100);
  health = maxHealth;
  CacheParts();
  SetDebugColor();
  navPos = at;
  rangeWorry.emplace(Ref<Agent>(this));
  BuildStateTree();

  // The agent's own handlers come first, so behaviours see a consistent agent in theirs.
  aliveAndGrounded->OnEmpty.Add(this, [this] { exclusives->SetActive(true); });
  aliveAndGrounded->OnUpdate.Add(this, [this] { UpdateColor(); });
  groundedState->OnDeactivate.Add(this, [this] {
    UpdateColor();
    navPos.SetNull();
  });
  // The combined state is derived from these three, so a change in any of them works it out again.
  for (const auto& state : {aliveState, groundedState, spawned})
    state->OnChange.Add(this, [this](bool) { UpdateAliveAndGrounded(); });
  groundedState->OnChange.Add(this, [this](bool on) {
    if (shadow) shadow->SetActive(on);
  });
  // Clears the samples so that nothing goes on acting on an enemy or an order from before the unit
  // died or left the ground.
  aliveAndGrounded->OnDeactivate.Add(this, [this] {
    enemyDist = 0;
    enemyDir = Vec3(0);
    enemyData = triflow::Data::Empty();
    orderDist = 0;
    orderDir = Vec3(0);
  });

  for (const Ref<AgentComponent>& part : GetComponentsInChildren<AgentComponent>()) {
    part->Setup(Ref<Agent>(this));
  }

  // Added after the parts' setup, so that a part which sets the nav position in its own handler
  // has done so before this check.
  groundedState->OnActivate.Add(this, [this] {
    if (!navPos.Valid())
      Log::Error("Trying to set grounded state active without a valid nav pos! ({})", Name());
  });
  spawned->OnChange.Add(this, [this](bool on) {
    if (on) {
      stateRoot.UpdateEmpties();
      allActive.push_back(Ref<Agent>(this));
      if (faction) faction->agents.push_back(Ref<Agent>(this));
    } else {
      RemoveFrom(allActive, this);
      if (faction) RemoveFrom(faction->agents, this);
    }
  });
  deadState->OnUpdate.Add(this, [this] { DeadUpdate(); });
  aliveAndGrounded->OnActivate.Add(this, [this] {
    if (deadState->IsActive()) FinalDeath();
  });
}

void Agent::CacheParts() {
  ownTransform = transform;
  body = GetComponent<Body>();
  stun = GetComponent<Stun>();
  ragdoller = GetComponent<Ragdoller>();
  animator = GetComponent<Animator>();
  spriteAnimator = GetComponentInChildren<SpriteAnimator>(Inactive::Include);
  if (shadow) batchedShadow = shadow->GetComponent<BatchedSprite>();
  agentComponents = GetComponentsInChildren<AgentComponent>(Inactive::Include);
  attackResponders.clear();
  // The order in which the parts are found is the order in which DealDamage calls them. The
  // pointers are raw and do not keep a part alive.
  for (const Ref<Component>& part : GetComponentsInChildren<Component>(Inactive::Include)) {
    if (auto* responder = dynamic_cast<IAttackResponder*>(part.Get()))
      attackResponders.push_back(responder);
    if (auto* listener = dynamic_cast<IPostAttack*>(part.Get())) postAttacks.push_back(listener);
  }
  brain = GetComponentInChildren<Brain>(Inactive::Include);
}

void Agent::BuildStateTree() {
  const Shared<AgentState>& root = stateRoot.RootState();
  EchoNoMore();
  aliveAndGrounded = AgentState::Create("AliveAndGrounded", root);
  aliveAndGrounded->EchoTo(&aliveAndGroundedNow);
  spawned = AgentState::Create("Spawned", root);
  exclusives = AgentState::Create("Exclusives", aliveAndGrounded);
  lifeState = AgentState::Create("Life", root);
  // Dead and Alive are an exclusive pair: DealDamage only switches Dead on and relies on that to
  // switch Alive off.
  deadState = AgentState::Create("Dead", lifeState, {.exclusive = true});
  // Alive and Grounded start on while Spawned starts off, so the combined state waits for Spawn.
  aliveState = AgentState::Create("Alive", lifeState, {.active = true, .exclusive = true});
  navigationState = AgentState::Create("Navigation", root, {.active = true});
  groundedState =
      AgentState::Create("Grounded", navigationState, {.active = true, .exclusive = true});
  // Mirrors the state in a plain flag, which the fixed step reads, and reads again after a move
  // that may have ended in a fall.
  groundedState->EchoTo(&groundedNow);
  moveAnimateState = AgentState::Create("MoveAnimate", root, {.active = true, .exclusive = true});
  moveAnimateState->EchoTo(&moveAnimateNow);
}

void Agent::UpdateAliveAndGrounded() {
  aliveAndGrounded->SetActive(aliveState->IsActive() && groundedState->IsActive() &&
                              spawned->IsActive());
}

void Agent::Spawn() { spawned->SetActive(true); }

void Agent::SetSelection(bool selected, bool showGodray) {
  onAgentSelected(this, selected, showGodray);
}

void Agent::DeadUpdate() {
  if (aliveAndGrounded->IsActive() ||
      (deadState->IsActive() && deadState->TimeSinceChange() > kDeadLinger)) {
    FinalDeath();
  }
}

// Responders first rewrite the attack or cancel it; then come the launch, the damage, the push,
// the effect and the sound. The result is true only for the hit that kills. A unit that is no
// longer alive loses no health and takes half the push.
bool Agent::DealDamage(Attack attack) {
  // Responders may change the list by joining or leaving, so the count is read anew each time.
  for (size_t i = 0; i < attackResponders.size(); ++i) attackResponders[i]->ModifyAttack(attack);
  if (attack.ignore) return false;

  const float addedVelocity = attack.knockback() / Mass();
  const Vec3 n = Normalized(attack.direction);
  Vec3 impulse = n * addedVelocity;
  const float along = Dot(velocity + impulse, n);
  // Caps the speed along the blow at what the blow alone would give. With 4 added to a unit
  // already moving at 3 that way, the sum is 7, so the impulse shrinks to 1 and the unit ends at
  // 4. One moving at 2 against the blow takes the full 4 and ends at 2.
  if (along > addedVelocity) impulse -= n * (along - addedVelocity);

  if (attack.launchImpulse() > 0 && ragdoller) {
    // Lift is divided by the square of the scale and not by the mass, so size weighs less here
    // than in the knock.
    const float lift = attack.launchImpulse() / (Scale() * Scale());
    if (lift >= kLaunchLift) {
      const Vec3 v = velocity + n * addedVelocity;
      // A rise adds to the lift but a fall does not reduce it: a lift of 5 gives 7 to a unit
      // rising at 2, and 5 to one falling at 3.
      ragdoller->Launch(Vec3(v.x, lift + std::max(v.y, 0.0f), v.z));
    }
  }

  bool killed = false;
  if (aliveState->IsActive()) {
    if (attack.damage() > 0 || attack.knockback() > 0) health -= attack.damage();
    if (health <= 0) {
      // The attack is this call's own copy. The kill's suffix and effect go in now because the
      // code at the end plays from it.
      attack.soundSuffix = "Kill";
      attack.effect = PrefabManager::Instance()->bloodSlash;
      if (const Ref<SphereCollider> col = Col()) col->SetRadius(col->Radius() * 0.5f);
      // Switched before the report, so that the squad finds the unit already dead when it is told.
      deadState->SetActive(true);
      if (squad) squad->ReportDead(Ref<Agent>(this));
      killed = true;
    } else {
      bool keepGoing = true;
      // A listener that clears keepGoing stops those after it.
      for (size_t i = 0; i < postAttacks.size() && keepGoing; ++i)
        postAttacks[i]->PostAttack(attack, addedVelocity, keepGoing);
      CombatAudio::Request(hurtSound, sceneObject);
    }
  } else {
    impulse /= 2;
  }
  velocity += impulse;
  if (attack.effect) {
    // Facing back along the blow, level; a blow from straight above has no such way.
    const Vec3 facing(-attack.direction.x, 0, -attack.direction.z);
    if (Dot(facing, facing) > 1e-10f)
      attack.effect->PlayAt(attack.pos, facing);
    else
      attack.effect->PlayAt(attack.pos);
  }
  if (attack.HasSound()) CombatAudio::Request(attack.Sound(), sceneObject);
  return killed;
}

// Skips the Dead state and its linger, and needs a squad to report to.
void Agent::KillImmediate() {
  squad->ReportDead(Ref<Agent>(this));
  FinalDeath();
}

void Agent::FinalDeath() {
  // Destruction waits for the end of the frame; a second call in the meantime must not count the
  // unit's end twice.
  if (finalDeathDone) return;
  finalDeathDone = true;
  // Listeners are told before the object is marked for destruction, while the unit is still whole.
  onFinalDeath();
  Destroy(sceneObject);
}

// The strongest source counts and sources do not add up: 0.3 and then 0.5 leaves 0.5.
void Agent::Intimidate(float soft, float hard) {
  softIntimidation = std::max(softIntimidation, soft);
  hardIntimidation = std::max(hardIntimidation, hard);
}

void Agent::SetDirection(Vec3 dir) {
  const Vec3 flat(dir.x, 0, dir.z);
  // A direction that is nearly vertical has no heading. The limit is on the squared length, so
  // about 0.003 in length.
  if (std::isnan(dir.x) || Dot(flat, flat) < 1e-5f) return;
  transform->SetRotation(LookRotation(flat, Vec3(0, 1, 0)));
}

void Agent::ApplyLook() {
  const Vec3 flat(look.dir.x, 0, look.dir.z);
  if (flat == Vec3(0) || std::isnan(flat.x)) return;
  // The same to the bit as working it out again.
  if (std::memcmp(&flat, &lookedAlong.flat, sizeof flat) != 0) {
    lookedAlong = {flat, LookRotation(flat, Vec3(0, 1, 0))};
  }
  const Quat target = lookedAlong.rotation;
  const Quat current = transform->Rotation();
  // A unit that held its look and was not turned since meets the same test with the same numbers.
  if (lookedAlong.held && std::memcmp(&current, &lookedAlong.heldAt, sizeof current) == 0 &&
      std::memcmp(&look.threshold, &lookedAlong.heldWithin, sizeof look.threshold) == 0)
    return;
  // Within the threshold the unit keeps its rotation. With 10 degrees, a unit 6 off stays as it
  // is, and one 15 off turns until it is less than 10 off. A threshold of 0 never holds.
  lookedAlong.held = look.threshold > 0 && LookLimit(look.threshold).Below(target, current);
  if (lookedAlong.held) {
    lookedAlong.heldAt = current;
    lookedAlong.heldWithin = look.threshold;
    return;
  }
  transform->SetRotation(RotateTowards(current, target, look.speed * Time::Delta()));
}

void Agent::MaybeFixNavPos() {
  // GroundStep reads the mesh and the triangle straight from this position, so it must be valid
  // before the step begins.
  if (navPos.Valid()) return;
  Log::Error("Agent navPos invalid for unknown reason, finding new navPos ({})", Name());
  const Ref<NavigationMesh> mesh = NavigationMesh::Instance();
  navPos = NavPos(*mesh, transform->Position(), true, 1);
}

bool Agent::TriCast(const Ref<Agent>& other) const {
  return other && other->IsAliveAndGrounded() && navPos.TriCast(other->navPos);
}

float Agent::FriendRatio() {
  const int frame = Time::Frame();
  // Sampled once a frame, so callers in the same frame get the same number even if the unit has
  // moved. Own presence 3 against enemy presence 1 gives 0.75.
  if (friendRatioFrame != frame) {
    friendRatioFrame = frame;
    const float own = faction->Presence().SampleAmount(navPos);
    const float enemy = faction->enemy->Presence().SampleAmount(navPos);
    friendRatio = own / (own + enemy);
  }
  return friendRatio;
}

// The sampled data can outlast the brain or agent it names, so each link is tested. An enemy off
// the mesh counts as none.
Ref<Agent> Agent::EnemyAgent() const {
  const Ref<Brain> enemyBrain = enemyData.brain();
  Brain* found = enemyBrain.Get();
  if (!found) return {};
  const Ref<Agent> enemy = found->agent();
  const Agent* standing = enemy.Get();
  return standing && standing->navPos.Valid() ? enemy : Ref<Agent>();
}

Ref<Brain> Agent::EnemyBrain() const {
  const Ref<Agent> enemy = EnemyAgent();
  return enemy ? enemy->brain : Ref<Brain>();
}

void Agent::PlayAnimation(std::string_view anim) { PlayAnimation(anim, 0.0f); }

void Agent::PlayAnimation(std::string_view anim, float normalizedTime) {
  if (animator) animator->Play(AnimationName(anim), 0, normalizedTime);
  // Set even without an animator, and cleared at the start of the next fixed step.
  animationChangeFrame = true;
}

void Agent::PlayAnimation(std::string_view anim, std::function<void()> action) {
  // Waits for DoAnimationAction, which runs it once. A later call with an action replaces one that
  // is still waiting, and that one never runs.
  animationAction = std::move(action);
  PlayAnimation(anim);
}

// Without an animator this reads as a clip that has ended.
float Agent::AnimationTime() const { return animator ? animator->NormalizedTime(0) : 1; }

void Agent::StartThrow() {
  // The slot is emptied before the call, so the action can store a successor without losing it,
  // and a repeated event does nothing. Throw and DoAnimationAction work the same way.
  if (auto action = std::exchange(onStartThrow, nullptr)) action();
}

void Agent::Throw() {
  if (auto action = std::exchange(onThrow, nullptr)) action();
}

void Agent::DoAnimationAction() {
  if (auto action = std::exchange(animationAction, nullptr)) action();
}

void Agent::UpdateColor() {
  SpriteAnimator* sprite = spriteAnimator.Get();
  if (!sprite) return;
  Color color = sprite->GetColor();
  // Blue carries the share of health lost, so 25 left of 100 gives 0.75. The other channels keep
  // their values.
  color.b = 1 - health / maxHealth;
  sprite->SetColor(color);
}

// Needs a faction with an enemy, and a brain with an order while the unit is on the mesh. What the
// states read is sampled before they update, and what they write is reset before them too; a reset
// after the update would wipe their wishes before the move.
void Agent::FixedUpdateAgent(float dt, float forceDt, float velocityScale) {
  animationChangeFrame = false;
  walkDir = Vec3(0);
  movability = 1;
  enemyMovability = 1;

  faction->enemy->Presence().SampleFullData(navPos, enemyDist, enemyDir, enemyData);
  if (navPos.Valid()) {
    brain->order->SampleOrder(navPos, orderDir, orderDist);
  } else {
    // Off the mesh there is no order to sample, so it counts as far away and in no direction.
    orderDist = 100;
    orderDir = Vec3(0);
  }

  stateRoot.Update();
  if (Body* own = body.Get()) own->SettleShadow();

  if (groundedNow) {
    GroundStep(dt, forceDt, velocityScale);
  } else {
    // Off the ground the transform leads and wPos follows; on the ground GroundStep takes wPos
    // from the nav position.
    wPos = transform->Position();
  }

  look = {};
  // Recovers one point of health for every 60 of dt, up to the maximum.
  health = MoveTowards(health, maxHealth, dt / 60);
  rangeWorry->Update();
}

void Agent::Walk(Vec3& pos, float dt) {
  const float w2 = Dot(walkDir, walkDir);
  // One bad number would spread through the position to every later step, so the whole wish is
  // dropped.
  if (!std::isfinite(w2)) {
    walkDir = Vec3(0);
    return;
  }
  // The unit gains ground only while its body hops, and stands still between hops.
  if (w2 == 0 || !body || !body->hoppingNow) return;
  const Vec3 dir = Normalized(Vec3(walkDir.x, 0, walkDir.z));
  const float s = Dot(dir, navPos.GetSlope());
  // The slope along the way scales the speed: 0.1 gives 1.2 times and -0.1 gives 0.8 times.
  // GroundStep sets the speed back afterwards, so the factors do not pile up over steps.
  if (s > 0) speed *= ExtraMath::RemapValue(s, 0, 0.2f, 1, 1.4f);
  if (s < 0) speed *= ExtraMath::RemapValue(s, -0.2f, 0, 0.6f, 1);
  // Walking straight ahead gives 1.1 times the speed, sideways 0.9 and backwards 0.7.
  speed *= ExtraMath::RemapValue(Dot(dir, transform->Forward()), -1, 1, 0.7f, 1.1f);
  // The wish is a distance with the speed as its upper limit, so a short one ends at its goal
  // without overshooting.
  pos += ClampLength(walkDir, speed * dt);
}

void Agent::GroundStep(float dt, float forceDt, float velocityScale) {
  MaybeFixNavPos();
  const Vec3 from = navPos.Pos();
  Vec3 pos = from;
  Walk(pos, dt);
  if (!std::isnan(Dot(force, force))) pos += force * forceDt;
  navPos.SetPos(pos);

  if (velocity != Vec3(0)) {
    if (std::isnan(Dot(velocity, velocity))) velocity = Vec3(0);
    const NavigationMesh& mesh = *navPos.GetNavigationMesh();
    Vec3 up = navPos.GetTri()->Up();
    // Velocity is kept in world space, so the normal of a mesh other than the main one is turned
    // to match.
    if (!navPos.OnMain()) up = mesh.transform->TransformDirection(up);
    const float into = Dot(up, velocity);
    // Drops only the part that presses into the ground; a part that lifts away from it stays.
    if (into < 0) velocity -= up * into;
    // Most frames of a knock's dying velocity move the unit by less than a rounding, and the walk
    // would stop where it starts.
    if (ExtraMath::MayShift(navPos.PosXZ(), velocity * dt)) {
      // MoveTo works in the mesh's own space, so the velocity is turned into it for the move and
      // for the edge response.
      const Vec3 lv =
          navPos.OnMain() ? velocity : mesh.transform->InverseTransformDirection(velocity);
      const Edge* hit = nullptr;
      navPos.MoveTo(navPos.Pos() + lv * dt, hit);
      if (hit) SlideOrBounce(*hit, lv, mesh);
    }
    velocity *= velocityScale;
  }
  // Measured from the start of the step, so walk, force and knock are corrected together.
  KeepOutOfFootprints(from);
  // An edge can turn the unit into a ragdoll, and leaving the ground clears the nav position,
  // which then has no world position to give.
  if (groundedNow) wPos = navPos.WPos();
  force = Vec3(0);
  speed = maxSpeed;
  ApplyLook();
}

// Turns a step that ends in a house or a hull, and counts across steps how long the unit has been
// stuck. Once either count passes its limit, the unit may pass through until it is clear.
void Agent::KeepOutOfFootprints(Vec3 from) {
  const NavigationMesh* mesh = navPos.GetNavigationMesh();
  if (!mesh || !mesh->OnIsland() || mesh->footprints.Empty()) return;
  const Vec3 to = navPos.Pos();
  const float margin = Radius() * kFootprintMargin;
  // Most steps end far from every house and hull, which then neither turn them nor hold them.
  const bool apart = mesh->footprints.Apart(to, margin);
  // Men who board a ship walk up to its side; everyone else goes round its hull.
  const IPlayerSquad* player =
      apart || mesh->footprints.Hulls().empty() ? nullptr : PlayerSquadOf(squad.Get());
  const bool hulls = !player || player->Evacuation() == EvacuationState::None;
  if (throughWalls) {
    // Stays set until the unit is outside the footprints with the margin, so it is not pushed back
    // halfway through.
    throughWalls = !apart && mesh->footprints.Inside(to, margin, hulls);
    return;
  }
  const Vec3 kept = apart ? to : mesh->footprints.KeepOut(from, to, margin, hulls);
  const bool turned = kept.x != to.x || kept.z != to.z;
  bool turnedByHull = false;
  if (turned) {
    // The same step is worked out without hulls; a different result means that a hull did the
    // turning.
    const Vec3 byWalls = hulls ? mesh->footprints.KeepOut(from, to, margin, false) : kept;
    turnedByHull = byWalls.x != kept.x || byWalls.z != kept.z;
    StepOutOfFootprints(kept, margin, hulls);
  }
  // A man whose way leads into a corner between a wall and the mesh's border, where no way round
  // is left, would stand there for good: after a while he squeezes through.
  const Vec3 made = navPos.Pos() - from, wanted = to - from;
  // Both lengths are level, so a climb does not count as progress. A single step that is not held
  // starts the count again.
  const bool held =
      turned && Length(Vec2(made.x, made.z)) < kHeldShare * Length(Vec2(wanted.x, wanted.z));
  heldByWalls = held ? heldByWalls + 1 : 0;
  // One in a pocket between hulls, or between a hull and the water, rocks to and fro instead,
  // each step turned by one hull and the next let be or sent back by another: he squeezes through
  // once the hulls have turned him for a while without his getting away from where they first did.
  if (turnedByHulls > 0) {
    ++turnedSteps;
    const Vec3 away = navPos.Pos() - turnedAt;
    const float reach = kHeldReach * Radius();
    // The turned steps need not follow each other. If kHeldFrames were 20, it would take 21 of
    // them within 60 steps, all within reach of the place where the first one began.
    if (Dot(Vec2(away.x, away.z), Vec2(away.x, away.z)) > reach * reach ||
        turnedSteps > 3 * kHeldFrames)
      turnedByHulls = 0;
  }
  if (turnedByHull) {
    if (turnedByHulls == 0) {
      turnedAt = from;
      turnedSteps = 0;
    }
    ++turnedByHulls;
  }
  if (heldByWalls <= kHeldFrames && turnedByHulls <= kHeldFrames) return;
  heldByWalls = 0;
  turnedByHulls = 0;
  throughWalls = true;
  // Undoes the correction and heads for where the step wanted to end.
  navPos.MoveTo(to);
}

void Agent::StepOutOfFootprints(Vec3 kept, float margin, bool hulls) {
  const Footprints& footprints = navPos.GetNavigationMesh()->footprints;
  // Stopping short is good enough if the unit is outside every footprint that counts, even without
  // the margin.
  if (navPos.MoveTo(kept) || !footprints.Inside(navPos.Pos(), 0, hulls)) return;
  // The way out met the mesh's border, where a wall stands against a cliff or a hull against the
  // sea: out by another side.
  for (const Vec3& way : footprints.WaysOut(navPos.Pos(), margin, hulls)) {
    // Each way is tried on a copy, so one that fails does not move the unit. If none leads out, it
    // stays where the first attempt left it.
    NavPos out = navPos;
    out.MoveTo(way);
    if (footprints.Inside(out.Pos(), 0, hulls)) continue;
    navPos = out;
    return;
  }
}

void Agent::SlideOrBounce(const Edge& edge, Vec3 lv, const NavigationMesh& mesh) {
  // Border vectors point into the mesh: sliding drops the part along them, bouncing mirrors it.
  const Vec3 border = edge.borderVector;
  const auto toWorld = [&](Vec3 v) {
    return navPos.OnMain() ? v : mesh.transform->TransformDirection(v);
  };
  if (edge.cliff || !mesh.OnIsland()) {
    // Over the edge: the ball carries it on from here.
    if (ragdoller && ragdoller->MaybeRagdoll(Dot(lv, -border))) return;
    // With a border of (1, 0, 0), a velocity of (-3, 0, 2) becomes (0, 0, 2).
    lv -= border * Dot(lv, border);
    velocity = toWorld(lv);
  } else {
    // Half the speed is lost: against the same border (-3, 0, 2) comes back as (1.5, 0, 1).
    velocity = toWorld(Reflect(lv, border) * 0.5f);
  }
}

void Agent::OnDestroy() {
  // The root goes off first, so every behaviour hears of the end while its siblings still stand.
  if (stateRoot.RootState()) stateRoot.RootState()->SetActive(false);
  stateRoot.OnDestroy();
  EchoNoMore();
  // The squad and the faction are told while the references to them still stand; they are dropped
  // just below.
  if (squad) squad->ReportDestroyed(Ref<Agent>(this));
  if (faction) RemoveFrom(faction->agents, this);
  RemoveFrom(allActive, this);
  faction = {};
  squad = {};
  navPos.SetNull();
  body = {};
  stun = {};
  ragdoller = {};
  brain = {};
  agentComponents.clear();
  attackResponders.clear();
  postAttacks.clear();
  onFinalDeath.Clear();
  onStartThrow = onThrow = animationAction = nullptr;
  enemyData = triflow::Data::Empty();
  look = {};
  rangeWorry.reset();
}

}  // namespace skerwind
