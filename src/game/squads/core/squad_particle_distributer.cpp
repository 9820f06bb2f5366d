/*
 * Runs a chain of delayed calls: each one plays the effect at a randomly chosen agent and books
 * the next after a delay that shrinks as the squad grows. The last agent is remembered so that the
 * next draw can avoid him.
 */
#include "game/squads/core/squad_particle_distributer.h"

#include <algorithm>

#include "engine/math/random.h"
#include "game/render/effects/reusable_effect.h"
#include "game/squads/core/squad.h"
#include "game/units/agent.h"

namespace skerwind {

DECLARE(SquadParticleDistributer) {
  FIELDS(agentParticle, frequencyPerAgent, maxFrequency, LeadMovementAmount);
}

void SquadParticleDistributer::AutoPlayParticle() {
  // Drops a call still pending, so that calling this again does not start a second chain.
  CancelCalls(&SquadParticleDistributer::AutoPlayParticle);
  if (!targetSquad || !agentParticle) return;
  PlayParticle();
  CallAfter(GetDelay(), &SquadParticleDistributer::AutoPlayParticle);
}

void SquadParticleDistributer::PlayParticle() {
  if (!targetSquad) return;
  PlayParticle(SelectAgent(targetSquad->agents, lastAgent));
}

void SquadParticleDistributer::PlayParticle(const Ref<Agent>& agent) {
  if (agent && agentParticle) agentParticle->PlayAt(GetAgentPosition(*agent));
  lastAgent = agent;
}

// With the default values, 8 agents give 1/8 and 30 are capped at 1/20. An empty squad uses the
// rate of one agent, which avoids dividing by zero and keeps the chain going.
float SquadParticleDistributer::GetDelay() const {
  const size_t count = targetSquad ? targetSquad->agents.size() : 0;
  if (count < 1) return 1 / frequencyPerAgent;
  return 1 / std::min(frequencyPerAgent * static_cast<float>(count), maxFrequency);
}

Ref<Agent> SquadParticleDistributer::SelectAgent(const std::vector<Ref<Agent>>& agents,
                                                 const Ref<Agent>& last) {
  if (agents.empty()) return {};
  if (agents.size() == 1) return agents[0];
  // The list holds no soldier twice, so with two or more some draw differs from the last one.
  const int count = static_cast<int>(agents.size());
  // The upper bound of the range is exclusive, so the index stays inside the list.
  for (;;) {
    const Ref<Agent>& drawn = agents[Random::Range(0, count)];
    if (drawn != last) return drawn;
  }
}

Vec3 SquadParticleDistributer::GetAgentPosition(const Agent& agent) const {
  // At 0.75 the result lies three quarters of the way: from 2 towards 4 it is 3.5.
  return glm::mix(agent.ChestPos(), agent.WChestPos(), LeadMovementAmount);
}

}  // namespace skerwind
