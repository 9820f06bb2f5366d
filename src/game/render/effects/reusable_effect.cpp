/*
 * Plays an effect through a single copy of its prefab, made at the first play and moved for each
 * later one. `Setup` gathers the copy's parts once; a play places the copy, fires `onPlay`, which
 * restarts the particle systems, and then calls the gathered parts.
 */
#include "game/render/effects/reusable_effect.h"

#include "engine/core/clone.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/render/island/painter.h"

namespace skerwind {

DECLARE(ReusableEffect) {
  FIELDS(onPlay);
  OPERATIONS(PaintSoot);
}
DECLARE(ReusableParticle) {}

// Called on the prefab, which remembers its copy. `parent` matters only when the copy is made; if
// that copy is destroyed, the next call makes another.
Ref<ReusableEffect> ReusableEffect::GetOrCreate(Ref<Transform> parent) {
  if (instance) return instance;
  const Ref<ReusableEffect> copy = Instantiate(Ref<ReusableEffect>(this), parent);
  copy->Setup();
  instance = copy;
  return copy;
}

Ref<ReusableEffect> ReusableEffect::Setup() {
  navPosEffects.clear();
  effectComponents.clear();
  particleSystems.clear();
  // A component with both interfaces goes into both lists. The lists hold plain pointers, so the
  // parts must live as long as the copy.
  for (const Ref<Component>& part : GetComponentsInChildren<Component>(Inactive::Include)) {
    if (auto* effect = dynamic_cast<INavPosEffect*>(part.Get())) navPosEffects.push_back(effect);
    if (auto* effect = dynamic_cast<IEffectComponent*>(part.Get()))
      effectComponents.push_back(effect);
  }
  for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>()) {
    // The systems must start only through `onPlay`, and run once for each play.
    system->looping = false;
    system->playOnEnable = false;
    particleSystems.push_back(system);
  }
  // What a designer binds to every effect: its particle systems start again.
  onPlay.Add(this, [this] {
    for (const Ref<Component>& part : particleSystems) {
      if (const Ref<ParticleSystem> system = part.As<ParticleSystem>()) system->Play();
    }
  });
  return this;
}

Ref<ReusableEffect> ReusableEffect::PlayAt(Vec3 position) {
  return PlayAt(position, Vec3(0, 0, 1));
}

Ref<ReusableEffect> ReusableEffect::PlayAt(Vec3 position, Vec3 forward) {
  // The random up vector gives each play a different roll about `forward`.
  const Quat rotation = LookRotation(forward, Random::InsideUnitSphere());
  return PlayAt(position, rotation, Vec3(1));
}

Ref<ReusableEffect> ReusableEffect::PlayAt(Vec3 position, Quat rotation, Vec3 scale) {
  return GetOrCreate()->PlayAtInternal(position, rotation, scale);
}

Ref<ReusableEffect> ReusableEffect::PlayAt(const NavPos& navPos, Quat rotation, Vec3 scale) {
  return GetOrCreate()->PlayAtInternal(navPos, rotation, scale);
}

Ref<ReusableEffect> ReusableEffect::PlayAtInternal(Vec3 position, Quat rotation, Vec3 scale) {
  // The copy is placed before anything starts, so that particles and listeners find it at the new
  // position.
  transform->SetPosition(position);
  transform->SetRotation(rotation);
  transform->SetLocalScale(scale);
  ++plays;
  onPlay();
  for (size_t i = 0; i < effectComponents.size(); ++i)
    effectComponents[i]->PlayAt(position, rotation, scale);
  return this;
}

Ref<ReusableEffect> ReusableEffect::PlayAtInternal(const NavPos& navPos, Quat rotation,
                                                   Vec3 scale) {
  // The parts that want a `NavPos` come last and are called only by this overload; a play at a
  // plain position leaves them out.
  PlayAtInternal(navPos.Pos(), rotation, scale);
  for (size_t i = 0; i < navPosEffects.size(); ++i) navPosEffects[i]->PlayAt(navPos);
  return this;
}

void ReusableEffect::PaintSoot(float radius) {
  const Ref<IslandGameplayManager> manager = IslandGameplayManager::Instance();
  const Ref<Island> island = manager ? manager->island() : Ref<Island>();
  if (!island || !island->painter) return;
  // `radius` is the full edge of the painted box: 2 reaches 1 to each side.
  island->painter->Paint(Bounds(transform->Position(), Vec3(radius)), Painter::sootColor);
}

}  // namespace skerwind
