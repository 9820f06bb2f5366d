/*
 * Holds a throwable in the hand and lets it go at a target point, in step with the throw clip.
 * BeginThrowing stores the object, target and sound; MaybeAct later turns on the throwing state,
 * whose activation hooks the agent's clip callbacks to SpawnTorch and Throw. Throw and Drop both
 * empty the hand before they pass the object on, so it is let go only once.
 */
#include "game/units/melee/throw_component.h"

#include "engine/content/content.h"
#include "engine/core/transform.h"
#include "game/units/agent.h"
#include "game/units/combat_audio.h"
#include "game/units/melee/throwable.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/Torch/Throw"}};
}  // namespace

namespace skerwind {

DECLARE(ThrowComponent) { FIELDS(attachmentTransform, defaultThrowSound); }

namespace {

constexpr float kTurnSpeed = 720;
constexpr float kTurnThreshold = 20;

}  // namespace

void ThrowComponent::Setup() {
  const Ref<Agent> owner = agent();
  if (!owner->brain) return;
  throwing =
      AgentState::Create("ThrowingSomething", owner->brain->actingState, {.exclusive = true});
  throwing->OnChange.Add(this, [this](bool on) { agent()->SetMoveAnimateInverse(on); });
  throwing->OnActivate.Add(this, [this] {
    const Ref<Agent> owner = agent();
    owner->SetDirection(worldSpaceTarget - owner->wPos);
    owner->PlayAnimation("Throw");
    owner->onThrow = [this] { Throw(); };
    owner->onStartThrow = [this] { SpawnTorch(); };
  });
  throwing->OnUpdate.Add(this, [this] {
    const Ref<Agent> owner = agent();
    owner->LookAt(worldSpaceTarget, kTurnSpeed, kTurnThreshold);
    // An empty hand ends the state as well, so after a release, or when the object is destroyed,
    // it does not wait for the clip to finish.
    if (owner->AnimationDone() || !Held()) {
      // A clip that ends without letting go drops what it holds, which completes the throw.
      const bool stillHeld = Held() != nullptr;
      // Switching off runs Drop, which fires onThrowComplete itself if something is still held.
      // That is why stillHeld is read first: after a release Drop does nothing, and the event is
      // fired here instead.
      throwing->SetActive(false);
      if (!stillHeld) onThrowComplete();
    }
  });
  throwing->OnDeactivate.Add(this, [this] { Drop(); });
}

void ThrowComponent::BeginThrowing(const Ref<Component>& object, Vec3 target, std::string sound) {
  auto* held = dynamic_cast<IThrowable*>(object.Get());
  if (!held) return;
  // The raw pointer is read through Held, which checks the reference stored beside it, so both
  // must be set and cleared together.
  throwable = held;
  throwableObject = object;
  worldSpaceTarget = target;
  audioOverride = std::move(sound);
  held->AttachTo(attachmentTransform ? attachmentTransform : transform);
  held->SetVisible(false);
}

bool ThrowComponent::MaybeAct(Brain&) {
  if (!Held()) return false;
  throwing->SetActive(true);
  const Ref<Agent> owner = agent();
  owner->SetDirection(worldSpaceTarget - owner->wPos);
  owner->PlayAnimation("Throw");
  return true;
}

void ThrowComponent::SpawnTorch() {
  if (IThrowable* held = Held()) held->SetVisible(true);
}

void ThrowComponent::Forget() {
  throwable = nullptr;
  throwableObject = {};
}

void ThrowComponent::Throw() {
  IThrowable* held = Held();
  if (!held) return;
  // The target and sound stay set after this, as the lines below still need them.
  Forget();
  held->ThrowAt(worldSpaceTarget);
  onThrowRelease();
  CombatAudio::Request(audioOverride.empty() ? defaultThrowSound : audioOverride, sceneObject);
}

void ThrowComponent::Drop() {
  IThrowable* held = Held();
  if (!held) return;
  Forget();
  held->Drop();
  onThrowRelease();
  onThrowComplete();
}

}  // namespace skerwind
