#include "game/units/stun.h"

#include <cmath>

#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/units/body.h"
#include "game/units/brain.h"
#include "game/units/combat_audio.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {{engine::RequireContent::Kind::Sound, "Sfx/HitGround"},
                                             {engine::RequireContent::Kind::Sound, "Sfx/GetUp"}};
}  // namespace

namespace skerwind {

DECLARE(Stun) { FIELDS(canFall, canSlide, stunMultiplier, disableTriflowWhenDown); }

namespace {

constexpr float kDrainPerSecond = 0.25f;
constexpr float kDownMovability = 0.1f;
constexpr float kFlyingSpeedSquared = 4;

}  // namespace

void Stun::Setup() {
  const Ref<Agent> owner = agent();
  // Most units have no stun most frames: the drain asks the unit first, whose line the step has.
  owner->aliveAndGrounded->OnUpdate.Add(this, [unit = owner.Get()] {
    if (!unit->stunToDrain) return;
    if (Stun* stun = unit->stun.Get()) stun->Drain();
  });
  fall = AgentState::Create("Stun", owner->exclusives, {.exclusive = true});
  slide = AgentState::Create("Slide", owner->body->sliding, {.exclusive = true});
  fall->OnActivate.Add(this, [this] { fallRoutine.emplace(FallOver()); });
  fall->OnUpdate.Add(this, [this] {
    agent()->movability = kDownMovability;
    if (fallRoutine && !fallRoutine->Step()) {
      fallRoutine.reset();
      fall->SetActive(false);
    }
  });
  fall->OnChange.Add(this, [this](bool on) {
    agent()->SetMoveAnimateInverse(on);
    agent()->body->sliding->SetActive(on);
  });
  fall->OnDeactivate.Add(this, [this] {
    SetAccumulatedStun(0);
    fallRoutine.reset();
  });
  slide->OnUpdate.Add(this, [this] { SlideUpdate(); });
}

void Stun::Drain() {
  SetAccumulatedStun(MoveTowards(accumulatedStun, 0.0f, kDrainPerSecond * Time::Delta()));
}

void Stun::SetAccumulatedStun(float value) {
  accumulatedStun = value;
  // A stun of zero drains to itself; any other, not a number too, is drained as before.
  if (const Ref<Agent> owner = agent()) owner->stunToDrain = value != 0;
}

void Stun::PostAttack(const Attack& attack, float, bool& keepGoing) {
  const Ref<Agent> owner = agent();
  if (!owner->IsAliveAndGrounded()) return;
  SetAccumulatedStun(accumulatedStun + attack.settings.stun * stunMultiplier / owner->Mass());
  if (canFall && accumulatedStun > Random::Range(1.0f, 3.0f) && !fall->IsActive()) {
    if (Fall()) stunTimer = std::max(std::sqrt(accumulatedStun), 2.0f) * Random::Range(0.5f, 1.0f);
    keepGoing = false;
  } else if (canSlide && accumulatedStun > Random::Range(0.7f, 1.2f)) {
    slide->SetActive(true);
  }
}

void Stun::DoStun() {
  stunTimer = Random::Range(1.0f, 3.0f);
  Fall();
}

bool Stun::Fall() {
  const Ref<Agent> owner = agent();
  // What the unit was doing ends before it goes down, not half way into its fall: a throw cut short
  // sets its bomb off at its feet, and a blast that flings it or kills it must find it still
  // standing. Then there is nothing left to floor.
  if (owner->brain && owner->brain->actingState) owner->brain->actingState->SetActive(false);
  if (!owner->IsAliveAndGrounded() || fall->IsActive()) return false;
  fall->SetActive(true);
  return true;
}

void Stun::SetDisableTriflowWhenDown(bool value) {
  disableTriflowWhenDown = value;
  if (fall && fall->IsActive()) SetTriflow(!value);
}

void Stun::SetTriflow(bool on) {
  if (const Ref<Brain> brain = agent()->brain) brain->triflow->SetActive(on);
}

void Stun::StunUpdate() {
  const Ref<Agent> owner = agent();
  if (owner->body->hoppingNow && Length(owner->velocity) < 0.001f && fall->IsActive() &&
      fall->TimeSinceActivation() > 0.5f)
    owner->body->sliding->SetActive(false);
}

void Stun::SlideUpdate() {
  const Vec3 v = agent()->velocity;
  if (Dot(v, v) < 0.04f) agent()->body->sliding->SetActive(false);
}

Routine<> Stun::FallOver() {
  const Ref<Agent> owner = agent();
  owner->PlayAnimation("Fall");
  if (disableTriflowWhenDown) SetTriflow(false);
  co_yield NextFrame{};
  while (Dot(owner->velocity, owner->velocity) > kFlyingSpeedSquared) {
    owner->PlayAnimation("Fall");
    co_yield NextFrame{};
  }
  CombatAudio::Request("Sfx/HitGround", sceneObject);
  while (!owner->AnimationDone()) co_yield NextFrame{};
  owner->PlayAnimation("Sit");
  while (stunTimer > 0) {
    co_yield NextFrame{};
    stunTimer -= Time::Delta();
  }
  CombatAudio::Request("Sfx/GetUp", sceneObject);
  owner->PlayAnimation("Rise");
  while (!owner->AnimationDone()) co_yield NextFrame{};
  if (disableTriflowWhenDown) SetTriflow(true);
}

}  // namespace skerwind
