#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/prelude.h"

namespace skerwind {

class Agent;
class EnglishSquad;
class Squad;

/// The agent's set-up call, made on every behaviour of its hierarchy.
struct IAgentSetup {
  virtual ~IAgentSetup() = default;
  virtual void Setup(Ref<Agent> agent) = 0;
};

/// The base of a unit's behaviours. It finds its agent lazily, on its own object or above, and
/// builds its states on the agent's tree in its own `Setup`.
class AgentComponent : public Component, public IAgentSetup {
 public:
  REFLECT(AgentComponent, Component);

  /// The agent above or on this object; searched again on every read while there is none.
  Ref<Agent> agent() { return _agent ? _agent : FindAgent(); }
  /// The agent's squad, or none. Needs an agent.
  Ref<Squad> squad();
  /// The agent's squad when it is the player's; none for a raider or a unit without an agent or
  /// squad, searched again on every read.
  Ref<EnglishSquad> enSquad();

  void Setup(Ref<Agent> owner) final;
  /// For a state's change event.
  void SetEnabledTo(bool value) { SetEnabled(value); }

 protected:
  /// Builds the states and subscriptions of the behaviour.
  virtual void Setup() {}

 private:
  /// The search, out of line: the handlers of every unit read their agent many times a frame.
  Ref<Agent> FindAgent();

  Ref<Agent> _agent;
  Ref<EnglishSquad> _enSquad;
};

}  // namespace skerwind
