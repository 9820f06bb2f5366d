#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

class Agent;
class ReusableParticle;
class Squad;

/// Plays a particle effect at a squad's soldiers in turn while it is enabled, more often the more
/// soldiers there are: the glow of an ability on the men it covers.
class SquadParticleDistributer : public Component {
 public:
  REFLECT(SquadParticleDistributer, Component);

  void OnEnable() override { AutoPlayParticle(); }
  void OnDisable() override { CancelCalls(&SquadParticleDistributer::AutoPlayParticle); }

  /// Plays one particle and comes back after `GetDelay`, until a squad or an effect is missing.
  void AutoPlayParticle();
  void PlayParticle();
  void PlayParticle(const Ref<Agent>& agent);
  float GetDelay() const;
  /// None for no soldiers, the one for one, otherwise a random one other than `last`.
  static Ref<Agent> SelectAgent(const std::vector<Ref<Agent>>& agents, const Ref<Agent>& last);
  /// Between where the soldier is drawn and where he is already simulated.
  Vec3 GetAgentPosition(const Agent& agent) const;

  Ref<Squad> targetSquad;
  Ref<ReusableParticle> agentParticle;
  float frequencyPerAgent = 1;
  float maxFrequency = 20;
  float LeadMovementAmount = 0.75f;
  Ref<Agent> lastAgent;
};

}  // namespace skerwind
