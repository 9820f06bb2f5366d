#include "game/units/body.h"

#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/render/units/batched_sprite.h"
#include "game/render/units/sprite_animator.h"
#include "game/units/agent.h"
#include "game/units/combat_audio.h"

namespace skerwind {

DECLARE(Body) { FIELDS(footstepSoundsEnabled, baseMoveSoundRef, moveSoundLevelOverlay); }

void Body::OnSetLevel(Ref<Agent>, int level) {
  const size_t at = static_cast<size_t>(level + 1);
  layeredMoveSoundRef = level + 1 >= 0 && at < moveSoundLevelOverlay.size()
                            ? moveSoundLevelOverlay[at]
                            : std::string();
}

void Body::Setup() {
  const Ref<Agent> owner = agent();
  hopping = AgentState::Create("Hop", owner->groundedState, {.exclusive = true});
  sliding = AgentState::Create("Slide", owner->groundedState, {.exclusive = true});
  standing = AgentState::Create("Standing", hopping, {.exclusive = true});
  stepping = AgentState::Create("Stepping", hopping, {.exclusive = true});

  sliding->OnActivate.Add(this, [this] {
    const Ref<Agent> owner = agent();
    if (owner->navPos.Valid()) owner->navPos.SetPos(transform->LocalPosition());
  });
  sliding->OnUpdate.Add(this, [this] { SlideUpdate(); });
  hopping->OnActivate.Add(this, [this] { anchor = transform->LocalPosition(); });
  owner->moveAnimateState->OnActivate.Add(this, [this] {
    if (standing->IsActive()) agent()->PlayAnimation("Idle");
  });
  standing->OnActivate.Add(this, [this] {
    if (agent()->moveAnimateState->IsActive()) agent()->PlayAnimation("Idle");
    anchor = transform->LocalPosition();
  });
  standing->OnUpdate.Add(this, [this] { StandUpdate(); });
  stepping->OnActivate.Add(this, [this] {
    step = 1;
    stepTime = kBaseStepSeconds / SpeedFactor();
  });
  stepping->OnUpdate.Add(this, [this] { StepUpdate(); });

  SetGrass(owner->navPos.Valid() ? owner->navPos.GetGrass() : 0.5f);
  owner->groundedState->OnEmpty.Add(this, [this] { hopping->SetActive(true); });
  owner->groundedState->OnActivate.Add(this, [this] {
    if (agent()->navPos.Valid()) SetGrass(agent()->navPos.GetGrass());
  });
  hopping->OnEmpty.Add(this, [this] { stepping->SetActive(true); });
}

float Body::SpeedFactor() {
  const float maxSpeed = agent()->maxSpeed;
  return maxSpeed + (2 - maxSpeed) * 0.8f;
}

void Body::SetWalkDelta(Vec3 value) {
  if (value == walkDelta) return;
  walkDelta = value;
  const bool nowMoving = value != Vec3(0);
  if (nowMoving != moving) {
    moving = nowMoving;
    if (const Ref<Animator> animator = agent()->animator) animator->SetBool("Moving", moving);
  }
}

void Body::StopStep() {
  if (!stepping->IsActive()) return;
  step = 1;
  agent()->navPos.SetPos(transform->LocalPosition());
}

void Body::FollowVelocity(Vec3& point) {
  const Ref<Agent> owner = agent();
  if (owner->velocity == Vec3(0) || !owner->navPos.Valid()) return;
  const NavigationMesh& mesh = *owner->navPos.GetNavigationMesh();
  point += mesh.transform->InverseTransformDirection(owner->velocity * Time::Delta());
  point = mesh.bounds.ClosestPoint(point);
}

void Body::StepUpdate() {
  const Ref<Agent> owner = agent();
  step += Time::Delta() / stepTime;
  if (step >= 1) {
    step = (step - 1) * stepTime;
    endPos = owner->navPos;
    startPos = transform->LocalPosition();
    if (endPos.Valid()) SetGrass(endPos.GetGrass());
    const Vec3 target = endPos.Valid() ? endPos.Pos() : startPos;
    const Vec3 stepVector = target - startPos;
    if (Dot(stepVector, stepVector) < 0.0001f) {
      standing->SetActive(true);
      transform->SetLocalPosition(target);
      SetWalkDelta(Vec3(0));
      return;
    }
    const float d = Length(stepVector);
    owner->walkedDistance += d;
    stepTime = (kBaseStepSeconds + kStepSecondsPerLength * d) / SpeedFactor();
    SetWalkDelta(stepVector / stepTime);
    step /= stepTime;
    if (owner->animator) owner->animator->SetFloat("Speed", d / stepTime);
    alternating = !alternating;
    if (footstepSoundsEnabled && d > 0.2f) {
      CombatAudio::RequestFootstep(baseMoveSoundRef, sceneObject);
      if (!layeredMoveSoundRef.empty())
        CombatAudio::RequestFootstep(layeredMoveSoundRef, sceneObject);
    }
  }
  if (owner->velocity != Vec3(0) && endPos.Valid()) {
    FollowVelocity(startPos);
    const NavigationMesh& mesh = *endPos.GetNavigationMesh();
    endPos.Move(mesh.transform->InverseTransformDirection(owner->velocity * Time::Delta()));
  }
  const Vec3 target = endPos.Valid() ? endPos.Pos() : startPos;
  transform->SetLocalPosition(Lerp(startPos, target, std::clamp(step, 0.0f, 1.0f)));
  if (owner->moveAnimateState->IsActive())
    owner->PlayAnimation("Walk", step * 0.5f + (alternating ? 0.5f : 0.0f));
}

void Body::StandUpdate() {
  const Ref<Agent> owner = agent();
  if (!owner->navPos.Valid()) return;
  const Vec3 offset = owner->navPos.Pos() - anchor;
  const float reach = 0.3f * owner->Radius();
  if (Dot(offset, offset) > reach * reach) {
    stepping->SetActive(true);
    return;
  }
  Vec3 position = transform->LocalPosition();
  FollowVelocity(position);
  transform->SetLocalPosition(position);
  anchor = position;
}

void Body::SlideUpdate() {
  const Ref<Agent> owner = agent();
  if (owner->navPos.Valid()) transform->SetPosition(owner->navPos.WPos());
  if (owner->aliveState->IsActive() && Dot(owner->velocity, owner->velocity) < 0.0001f) {
    sliding->SetActive(false);
    return;
  }
  if (owner->moveAnimateState->IsActive() && owner->animator &&
      !owner->animator->IsIn(AnimationName("Idle")))
    owner->PlayAnimation("Idle");
}

void Body::SetGrass(float grass) {
  const Ref<Agent> owner = agent();
  if (owner->batchedShadow) {
    Color color = owner->batchedShadow->GetColor();
    if (color.a == grass) return;
    color.a = grass;
    owner->batchedShadow->SetColor(color);
  }
  if (owner->spriteAnimator) {
    Color color = owner->spriteAnimator->GetColor();
    color.a = grass;
    owner->spriteAnimator->SetColor(color);
  }
}

}  // namespace skerwind
