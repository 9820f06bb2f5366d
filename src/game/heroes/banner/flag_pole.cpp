/*
 * Swings a pole by treating its tip as a weight on a spring. Update pulls the tip towards a point
 * kLength along idealUp from the base, then turns the pole towards the tip, so its tilt follows
 * from tipPos and tipVelocity. Plant and Collect replace any running routine with one that moves
 * the base over several frames, to a place in the world or back under the first parent. The held
 * flag decides whether the carrier's walk and the ground act on the spring.
 */
#include "game/heroes/banner/flag_pole.h"

#include "engine/core/time.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/space/vavuv_opace.h"
#include "game/squads/core/faction.h"
#include "game/units/agent.h"
#include "game/units/body.h"

namespace skerwind {

DECLARE(FlagPole) {
  FIELDS(parentTransform, localPosition, worldPos, tipPos, tipVelocity, held, idealUp);
}

namespace {

Ref<Island> IslandOf(const Ref<Agent>& agent) {
  return agent && agent->faction ? agent->faction->island() : Ref<Island>();
}

}  // namespace

// Collect returns to the parent and local place read here. The tip starts at its rest point, so an
// unmoved pole has no swing to settle.
void FlagPole::Setup() {
  parentTransform = transform->Parent();
  localPosition = transform->LocalPosition();
  worldPos = transform->Position();
  tipPos = worldPos + idealUp * kLength;
}

void FlagPole::Update() { Spring(Time::Delta()); }

void FlagPole::Spring(float dt) {
  if (dt <= 0) return;
  const Ref<Agent> carrier = agent();
  // The carrier keeps its body from its set-up on; before that it is looked for.
  const Ref<Body> body = !carrier        ? Ref<Body>()
                         : carrier->body ? carrier->body
                                         : carrier->GetComponent<Body>();
  const Ref<Island> island = IslandOf(carrier);
  const Vec3 position = transform->Position();
  for (float r = dt; r > 0.001f;) {
    if (held && body && body->Moving() && island && island->vavuvOpace) {
      Vec3 normal(0);
      float openness = 1;
      // Solid ground leans the pole, open air does not: a normal of (1, 0, 0) at openness 0 gives
      // (1, 1, 0), a lean of 45 degrees.
      island->vavuvOpace->SampleNormalOpenness(tipPos, normal, openness);
      idealUp = Normalized(normal * (1 - openness) + kUp);
    } else {
      idealUp = kUp;
    }
    // A rest under 1/120 s plus 1 ms goes in one step, so no sliver is left over: a frame of
    // 0.0175 s takes 0.0083, then 0.0092.
    const float h = r < 0.009333334f ? r : 1.0f / 120;
    r -= h;
    const Vec3 base = LerpUnclamped(worldPos, position, 1 - r / dt);
    const Vec3 target = base + idealUp * kLength;
    tipVelocity += (target - tipPos) * h * 130.0f;
    tipPos += tipVelocity * h;
    tipVelocity -= tipVelocity * h * 12.0f;
    if (held && body) tipVelocity += body->WalkDelta() * h * 4.0f;
  }
  const Vec3 towardsTip = tipPos - position;
  if (SqrLength(towardsTip) > 0) {
    // The pole's up axis points at the tip.
    static const Quat kForwardToUp = AngleAxis(90, Vec3(1, 0, 0));
    transform->SetRotation(LookRotation(towardsTip) * kForwardToUp);
  }
  worldPos = position;
}

void FlagPole::Plant(Ref<Transform> target) { Plant(target->Position(), target->Rotation()); }

void FlagPole::Plant(Vec3 position, Quat rotation) {
  // Stopped first, or a plant and a collect would pull the pole two ways. An inactive pole starts
  // neither and keeps its held flag.
  StopAllRoutines();
  if (sceneObject->IsActiveInHierarchy()) StartRoutine(PlantRoutine(position, rotation));
}

void FlagPole::Collect() {
  StopAllRoutines();
  if (sceneObject->IsActiveInHierarchy()) StartRoutine(CollectRoutine());
}

Routine<> FlagPole::PlantRoutine(Vec3 position, Quat rotation) {
  if (const Ref<Island> island = IslandOf(agent()); island && island->runContainer) {
    transform->SetParent(island->runContainer);
  }
  held = false;
  const Vec3 targetUp = rotation * kUp;
  for (float remaining = 1; remaining > 0.01f;) {
    const float dt = Time::Delta();
    const Vec3 old = transform->Position();
    // At 1/60 s a frame closes a quarter of the gap: 1 unit, then 0.75, then 0.56.
    transform->SetPosition(LerpUnclamped(old, position, dt * 15));
    idealUp = Normalized(LerpUnclamped(idealUp, targetUp, dt * 10));
    tipPos += (transform->Position() - old) * 0.5f;
    remaining = std::max(Length(idealUp - targetUp), Length(transform->Position() - position));
    co_yield {};
  }
  transform->SetPosition(position);
  idealUp = targetUp;
}

Routine<> FlagPole::CollectRoutine() {
  if (parentTransform) transform->SetParent(parentTransform);
  held = true;
  for (float remaining = 1; remaining > 0.01f;) {
    const float dt = Time::Delta();
    // Eased in local space, so the goal travels with the parent while the pole comes back.
    transform->SetLocalPosition(LerpUnclamped(transform->LocalPosition(), localPosition, dt * 10));
    idealUp = Normalized(LerpUnclamped(idealUp, kUp, dt * 10));
    remaining = std::max(Length(idealUp - kUp), Length(transform->LocalPosition() - localPosition));
    co_yield {};
  }
  transform->SetLocalPosition(localPosition);
  idealUp = kUp;
}

}  // namespace skerwind
