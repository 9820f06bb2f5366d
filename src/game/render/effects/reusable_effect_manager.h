#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/gameflow/level_hooks.h"

namespace skerwind {

class ReusableParticle;

/// Makes the battle's common effects behind the first level's loading screen, one a step, so that
/// the first blow of a fight does not pay for them.
class ReusableEffectManager : public Component, public LevelHooks::ISetupIslandCoroutine {
 public:
  REFLECT(ReusableEffectManager, Component);

  Routine<> OnSetupRoutine(Ref<Island> island) override;

  std::vector<Ref<ReusableParticle>> particles;
  Ref<Transform> particleContainer;  ///< "Particles", made at the first set-up.
};

}  // namespace skerwind
