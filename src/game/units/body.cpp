/*
 * Draws a unit hopping after its navPos: the transform lags behind and catches up in steps, or is
 * set right onto it while sliding. Setup builds the states and must run before the methods that
 * use them. An empty groundedState falls to hopping, and an empty hopping to stepping; StepUpdate
 * turns to standing when no way is left, and StandUpdate turns back once navPos has moved off.
 * These updates also keep the shadow laid along the ground, through currentShadow. BodyColoredMesh
 * separately tints its own copy of a mesh with one pixel of the unit's sprite sheet.
 */
#include "game/units/body.h"

#include <cstring>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/core/time.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "game/foundation/math/extra_math.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/render/effects/dust_particles.h"
#include "game/render/units/batched_sprite.h"
#include "game/render/units/sprite_animator.h"
#include "game/squads/core/squad.h"
#include "game/units/agent.h"
#include "game/units/combat_audio.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/Unit01/Move"}};
}  // namespace

namespace skerwind {

DECLARE(Body) { FIELDS(footstepSoundsEnabled, baseMoveSoundRef, moveSoundLevelOverlay); }
DECLARE(BodyColoredMesh) {}

void Body::OnPassedClick(Ref<ClickPasser> passer, const PointerEvent& event,
                         const RaycastHit& hit) {
  const Ref<Agent> owner = agent();
  if (!owner || !owner->squad) return;
  if (IPassedClick* receiver = owner->squad->PassedClicker())
    receiver->OnPassedClick(passer, event, hit);
}

// Adding up to a unit normal gives the direction halfway between the two, so the shadow takes half
// the slope: ground tilted by 30 degrees tilts it by 15. Without a valid place it faces straight
// up, as on flat ground.
Quat Body::ShadowRotationAt(const NavPos& pos) {
  if (!pos.Valid()) return LookRotation(Vec3(0, 1, 0));
  return LookRotation(pos.GetNormal() + Vec3(0, 1, 0));
}

Quat Body::ShadowAt(const NavPos& pos) {
  // The ground's normal there follows from its triangle and its place on it alone.
  const Vec2 posXZ = pos.PosXZ();
  // Only the last answer is kept. Positions are compared bit by bit, so a difference without
  // meaning, such as 0 against -0, merely costs a new calculation.
  if (!shadowFound.known || shadowFound.tri != pos.GetTri() ||
      std::memcmp(&shadowFound.posXZ, &posXZ, sizeof posXZ) != 0) {
    shadowFound = {true, pos.GetTri(), posXZ, ShadowRotationAt(pos)};
  }
  return shadowFound.rotation;
}

void Body::ApplyShadow() {
  // Each handle is tested once: nothing here can destroy what it names.
  const SceneObject* shadow = agent()->shadow.Get();
  if (!shadow) return;
  // Writing the shadow here settles what KeepUpright put off, so SettleShadow then leaves it
  // alone.
  shadowOwed = false;
  const Transform* parent = transform->Parent().Get();
  shadow->transform->SetRotation(parent ? parent->Rotation() * currentShadow : currentShadow);
}

void Body::UpdateRotation() {
  NavPos here = agent()->navPos;
  if (!here.Valid()) return;
  // The copy is moved to the drawn place, so the shadow fits the ground under the body and not the
  // navPos it may be lagging behind.
  here.SetPos(transform->LocalPosition());
  currentShadow = ShadowAt(here);
  ApplyShadow();
}

void Body::KeepUpright() {
  const Agent& owner = *agent();
  const SceneObject* shadow = owner.shadow.Get();
  if (!shadow) return;
  if (!owner.navPos.Valid() || owner.navPos.OnMain()) {
    // A step lays the shadow down again later in the frame, after its move: it is written once.
    if (steppingNow) {
      shadowOwed = true;
      return;
    }
    shadow->transform->SetRotation(currentShadow);
    return;
  }
  Vec3 forward = transform->Forward();
  forward.y = 0;
  // A forward that points almost straight up or down has a flat part no longer than 0.0001, too
  // little to give a heading; the old rotation then stays.
  if (Dot(forward, forward) > 1e-8f) transform->SetRotation(LookRotation(forward));
  ApplyShadow();
}

// Catches the frames in which KeepUpright left the shadow to a step that never laid it, as when
// StepUpdate returns early because navPos is invalid.
void Body::SettleShadow() {
  if (!std::exchange(shadowOwed, false)) return;
  if (const Ref<Agent> owner = agent(); owner && owner->shadow) {
    owner->shadow->transform->SetRotation(currentShadow);
  }
}

void Body::OnSetLevel(Ref<Agent>, int level) {
  // The table starts at level -1: with two entries, level -1 takes the first, level 0 the second,
  // and level 1 gets no extra sound. A negative sum wraps to a huge index here, so the sign is
  // tested before the index is used.
  const size_t at = static_cast<size_t>(level + 1);
  layeredMoveSoundRef = level + 1 >= 0 && at < moveSoundLevelOverlay.size()
                            ? moveSoundLevelOverlay[at]
                            : std::string();
}

// Not as the body is destroyed: the unit's states go off after that, and the flags follow them
// while the body stands.
Body::~Body() { EchoNoMore(); }

// The states write through pointers into this body's flags and can outlive it, so the pointers
// must go first. Setup calls this too, to detach states from an earlier run before it replaces
// them.
void Body::EchoNoMore() {
  if (hopping) hopping->EchoTo(nullptr);
  if (stepping) stepping->EchoTo(nullptr);
}

void Body::Setup() {
  const Ref<Agent> owner = agent();
  EchoNoMore();
  hopping = AgentState::Create("Hop", owner->groundedState, {.exclusive = true});
  hopping->EchoTo(&hoppingNow);
  sliding = AgentState::Create("Slide", owner->groundedState, {.exclusive = true});
  standing = AgentState::Create("Standing", hopping, {.exclusive = true});
  stepping = AgentState::Create("Stepping", hopping, {.exclusive = true});
  stepping->EchoTo(&steppingNow);

  sliding->OnActivate.Add(this, [this] {
    const Ref<Agent> owner = agent();
    if (!owner->navPos.Valid()) return;
    const Ref<Transform> meshFrame = owner->navPos.GetNavigationMesh()->transform;
    // The parent is changed before LocalPosition is read below, because navPos takes coordinates
    // in its mesh's own frame.
    if (transform->Parent() != meshFrame) transform->SetParent(meshFrame);
    // A hop drawn round a corner can cut across a house's wall: the slide starts outside it.
    const Vec3 was = owner->navPos.Pos();
    owner->navPos.SetPos(transform->LocalPosition());
    owner->KeepOutOfFootprints(was);
  });
  sliding->OnUpdate.Add(this, [this] { SlideUpdate(); });
  hopping->OnActivate.Add(this, [this] { anchor = transform->LocalPosition(); });
  owner->moveAnimateState->OnActivate.Add(this, [this] {
    if (standing->IsActive()) agent()->PlayAnimation("Idle");
  });
  standing->OnActivate.Add(this, [this] {
    if (agent()->moveAnimateState->IsActive()) agent()->PlayAnimation("Idle");
    anchor = transform->LocalPosition();
    UpdateRotation();
  });
  standing->OnUpdate.Add(this, [this] { StandUpdate(); });
  stepping->OnActivate.Add(this, [this] {
    // A step that counts as complete makes the first StepUpdate plan a new one at once. stepTime
    // needs a usable value even so, since that update divides by it.
    step = 1;
    stepTime = kBaseStepSeconds / SpeedFactor();
  });
  stepping->OnUpdate.Add(this, [this] { StepUpdate(); });

  endPos = owner->navPos;
  // Start and end begin equal, so blending between them before the first planned step changes
  // nothing.
  currentShadow = startShadow = endShadow = ShadowRotationAt(owner->navPos);
  ApplyShadow();
  startGrass = endGrass = owner->navPos.Valid() ? owner->navPos.GetGrass() : 0.5f;
  SetGrass(endGrass);
  owner->groundedState->OnEmpty.Add(this, [this] { hopping->SetActive(true); });
  owner->groundedState->OnUpdate.Add(this, [this] { KeepUpright(); });
  owner->groundedState->OnActivate.Add(this, [this] {
    if (agent()->navPos.Valid()) SetGrass(agent()->navPos.GetGrass());
  });
  hopping->OnEmpty.Add(this, [this] { stepping->SetActive(true); });
}

// Draws the speed four fifths of the way towards 2, so slow and fast units differ little in step
// time: 1 gives 1.8, and 3 gives 2.2. A speed of 0 still gives 1.6, which keeps the divisions by
// this factor finite.
float Body::SpeedFactor() {
  const float maxSpeed = agent()->maxSpeed;
  return maxSpeed + (2 - maxSpeed) * 0.8f;
}

void Body::SetWalkDelta(Vec3 value) {
  if (value == walkDelta) return;
  walkDelta = value;
  const bool nowMoving = value != Vec3(0);
  // The animator hears only of a change between moving and still, not of each new walking speed.
  if (nowMoving != moving) {
    moving = nowMoving;
    if (const Ref<Animator> animator = agent()->animator) animator->SetBool("Moving", moving);
  }
}

void Body::StopStep() {
  if (!stepping->IsActive()) return;
  // Makes the next StepUpdate plan afresh. As navPos is pulled back to the body below, a unit that
  // nobody moves on by then has next to no way left and goes to standing.
  step = 1;
  const Ref<Agent> owner = agent();
  const Vec3 was = owner->navPos.Pos();
  owner->navPos.SetPos(transform->LocalPosition());
  owner->KeepOutOfFootprints(was);
}

// Shifts a point given in the mesh's frame by one frame of the unit's velocity, which is in world
// axes, and keeps it within the mesh's bounds. With no velocity or no valid navPos the point is
// left as it is, without the clamp.
void Body::FollowVelocity(Vec3& point) {
  const Agent& owner = *agent();
  if (owner.velocity == Vec3(0) || !owner.navPos.Valid()) return;
  const NavigationMesh& mesh = *owner.navPos.GetNavigationMesh();
  // A knock's velocity dies away by a tenth a frame, and for most of the frames before it is zero
  // it moves nothing: the turn into the mesh's frame is then left out.
  const Vec3 drift = owner.velocity * Time::Delta();
  if (ExtraMath::MayShift(point, drift)) point += mesh.transform->InverseTransformDirection(drift);
  point = mesh.bounds.ClosestPoint(point);
}

void Body::StepUpdate() {
  // The unit is tested once: a step destroys nothing, and a unit goes only at the frame's end.
  Agent& owner = *agent();
  step += Time::Delta() / stepTime;
  if (step >= 1) {
    // From here until it is divided by the new stepTime, step holds the seconds left over from the
    // old step, so no time is lost between steps. With a stepTime of 0.2, a step of 1.1 leaves
    // 0.02 seconds; a new stepTime of 0.25 turns that into 0.08.
    step = (step - 1) * stepTime;
    const bool wasOnIsland = endPos.Valid() && endPos.OnMain();
    endPos = owner.navPos;
    if (!endPos.Valid()) {
      step = 1;
      return;
    }
    const Ref<Transform> meshFrame = endPos.GetNavigationMesh()->transform;
    // Within one mesh the step is kept in that mesh's frame and so moves with it. Between two
    // meshes its ends lie in different frames, so it is kept in world space, and the grass fades
    // across the step.
    local = transform->Parent() == meshFrame;
    if (local) {
      startPos = transform->LocalPosition();
      SetGrass(endPos.GetGrass());
    } else {
      startGrass = endGrass;
      endGrass = endPos.GetGrass();
      startPos = transform->Position();
      transform->SetParent(meshFrame);
    }
    startShadow = endShadow;
    endShadow = ShadowAt(endPos);
    const Vec3 target = local ? endPos.Pos() : endPos.WPos();
    const Vec3 stepVector = target - startPos;
    // Less than 0.01 of way left is not worth a step: the body is put exactly on its goal and the
    // unit stands.
    if (Dot(stepVector, stepVector) < 0.0001f) {
      standing->SetActive(true);
      transform->SetLocalPosition(endPos.Pos());
      SetWalkDelta(Vec3(0));
      startShadow = currentShadow = endShadow;
      ApplyShadow();
      return;
    }
    const float d = Length(stepVector);
    owner.walkedDistance += d;
    // The base time is the same for a short step and a long one, so twice the distance takes less
    // than twice the time and longer steps look faster.
    stepTime = (kBaseStepSeconds + kStepSecondsPerLength * d) / SpeedFactor();
    SetWalkDelta(stepVector / stepTime);
    step /= stepTime;
    if (owner.animator) owner.animator->SetFloat("Speed", d / stepTime);
    alternating = !alternating;
    if (footstepSoundsEnabled) {
      CombatAudio::RequestFootstep(baseMoveSoundRef, sceneObject);
      CombatAudio::RequestFootstep(layeredMoveSoundRef, sceneObject);
    }
    if (d > 0.2f && wasOnIsland && endPos.OnMain()) {
      if (const Ref<DustParticles> dust = DustParticles::Instance())
        dust->SpawnParticles(transform->Position(), walkDelta);
    }
  }
  // A knock shifts both ends of the step, so the whole path drifts along and the blend between
  // them does not jump.
  if (owner.velocity != Vec3(0) && endPos.Valid()) {
    if (local) {
      FollowVelocity(startPos);
    } else {
      startPos += owner.velocity * Time::Delta();
    }
    // A drift that cannot move the step's end leaves it, and the shadow laid for it, as they are.
    const Vec3 drift = owner.velocity * Time::Delta();
    if (ExtraMath::MayShift(endPos.PosXZ(), drift)) {
      const NavigationMesh& mesh = *endPos.GetNavigationMesh();
      endPos.Move(mesh.transform->InverseTransformDirection(drift));
      endShadow = ShadowAt(endPos);
    }
  }
  // After a long frame the time left over can exceed the new step: 0.3 seconds over a stepTime of
  // 0.2 gives 1.5. The body is then drawn at the step's end, and the next update plans again.
  const float t = std::clamp(step, 0.0f, 1.0f);
  if (local) {
    const Vec3 target = endPos.Valid() ? endPos.Pos() : startPos;
    transform->SetLocalPosition(Lerp(startPos, target, t));
  } else {
    const Vec3 target = endPos.Valid() ? endPos.WPos() : startPos;
    transform->SetPosition(Lerp(startPos, target, t));
    SetGrass(startGrass + (endGrass - startGrass) * t);
  }
  currentShadow = Lerp(startShadow, endShadow, t);
  ApplyShadow();
  // Each step plays half of the walk cycle, and alternating picks the half: a step of 0.4 shows
  // the cycle at 0.2 or at 0.7.
  if (owner.moveAnimateNow) owner.PlayAnimation("Walk", step * 0.5f + (alternating ? 0.5f : 0.0f));
}

void Body::StandUpdate() {
  const Agent& owner = *agent();
  if (!owner.navPos.Valid()) return;
  const Vec3 offset = owner.navPos.Pos() - anchor;
  // Small pushes do not set the unit walking: with a radius of 0.5 it stays until navPos is more
  // than 0.15 away. The anchor is the drawn place, which a creeping navPos does not move, so slow
  // creep adds up until a step is due.
  const float reach = 0.3f * owner.Radius();
  if (Dot(offset, offset) > reach * reach) {
    stepping->SetActive(true);
    return;
  }
  if (owner.velocity != Vec3(0)) {
    Vec3 position = transform->LocalPosition();
    FollowVelocity(position);
    transform->SetLocalPosition(position);
    UpdateRotation();
  }
  anchor = transform->LocalPosition();
}

void Body::SlideUpdate() {
  const Ref<Agent> owner = agent();
  if (owner->navPos.Valid()) transform->SetPosition(owner->navPos.WPos());
  UpdateRotation();
  // The slide ends at a speed below 0.01, and only for a living unit; a dead one is kept in this
  // state even at rest. Once it ends, the empty groundedState leads back to hopping.
  if (owner->aliveState->IsActive() && Dot(owner->velocity, owner->velocity) < 0.0001f) {
    sliding->SetActive(false);
    return;
  }
  // Idle is started only when it is not already playing, as starting it on each update would hold
  // it at its beginning.
  if (owner->moveAnimateState->IsActive() && owner->animator &&
      !owner->animator->IsIn(AnimationName("Idle")))
    owner->PlayAnimation("Idle");
}

void Body::SetGrass(float grass) {
  const Agent& owner = *agent();
  if (BatchedSprite* shadow = owner.batchedShadow.Get()) {
    Color color = shadow->GetColor();
    // The shadow's alpha doubles as the record of the last value, so an equal one skips the sprite
    // as well. Without a shadow, the sprite is written on every call.
    if (color.a == grass) return;
    color.a = grass;
    shadow->SetColor(color);
  }
  if (SpriteAnimator* sprite = owner.spriteAnimator.Get()) {
    Color color = sprite->GetColor();
    color.a = grass;
    sprite->SetColor(color);
  }
}

void BodyColoredMesh::DropMesh() {
  if (mesh) Destroy(mesh);
  // Clearing the handle lets this run again without harm, as it does when the campaign's end is
  // followed by OnDestroy.
  mesh = {};
}

void BodyColoredMesh::UpdateVisuals() {
  DropMesh();
  const Ref<MeshFilter> filter = GetComponent<MeshFilter>();
  if (!filter || !filter->mesh) return;
  const Ref<Agent> owner = agent();
  const Ref<SpriteAnimator> animator =
      owner ? owner->GetComponentInChildren<SpriteAnimator>(Inactive::Include)
            : Ref<SpriteAnimator>();
  // The colours go into a copy, so other users of the same mesh keep theirs.
  mesh = Instantiate(filter->mesh);
  const Ref<PixelTexture> sheet = animator && animator->sprite2
                                      ? animator->sprite2->GetTexture().As<PixelTexture>()
                                      : Ref<PixelTexture>();
  if (sheet) {
    const Rect& rect = animator->sprite2->TextureRect();
    // The sample lies at a fixed offset from the sprite's corner in the sheet: a rectangle
    // starting at 128, 64 is read at 160, 88. Without a sheet, color keeps the value it had.
    color = sheet->GetPixel(static_cast<int>(rect.x) + 32, static_cast<int>(rect.y) + 24);
  }
  const std::vector<Color32> colors(static_cast<size_t>(mesh->VertexCount()), Color32(color));
  mesh->SetColors(colors);
  filter->mesh = mesh;
}

void BodyColoredMesh::OnCampaignDestroy(Campaign&) { DropMesh(); }

void BodyColoredMesh::OnDestroy() { DropMesh(); }

}  // namespace skerwind
