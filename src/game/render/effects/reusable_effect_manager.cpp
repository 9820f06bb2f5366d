#include "game/render/effects/reusable_effect_manager.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/render/effects/reusable_effect.h"

namespace skerwind {

DECLARE(ReusableEffectManager) { FIELDS(particles); }

Routine<> ReusableEffectManager::OnSetupRoutine(Ref<Island>) {
  // The copies outlive a level: a later one finds them made.
  if (particleContainer) co_return;
  particleContainer = SceneObject::Create("Particles", transform)->transform;
  for (size_t i = 0; i < particles.size(); ++i) {
    if (const Ref<ReusableParticle> effect = particles[i]) effect->GetOrCreate(particleContainer);
    co_yield NextFrame{};
  }
}

}  // namespace skerwind
