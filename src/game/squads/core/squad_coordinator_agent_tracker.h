#pragma once

#include <algorithm>
#include <vector>

#include "game/squads/core/squad.h"
#include "game/units/agent.h"
#include "game/units/agent_component.h"

namespace skerwind {

class EnglishSquad;

/// A squad coordinator that keeps, for its squad, the list of one kind of agent component found on
/// the squad's agents, in the order the agents joined.
template <class T>
class SquadCoordinatorAgentTracker : public SquadCoordinator {
 public:
  /// Gives an agent without a T one of its own.
  bool spawnAgentComponents = false;
  std::vector<Ref<T>> agentComponents;

  void Setup(Ref<Squad> owner) override {
    SquadCoordinator::Setup(owner);
    const std::vector<Ref<Agent>> present = owner->agents;
    for (const Ref<Agent>& agent : present) Add(agent);
  }
  void OnAgentCreated(Ref<Agent> agent) override { Add(agent); }
  void OnAgentRemoved(Ref<Agent> agent) override { Remove(agent); }
  virtual void OnAgentComponentAdded(Ref<T>) {}
  virtual void OnAgentComponentRemoved(Ref<T>) {}

  void Add(const Ref<Agent>& agent) {
    if (!agent) return;
    Ref<T> component = agent->template GetComponentInChildren<T>(Inactive::Include);
    if (!component && spawnAgentComponents) {
      component = agent->sceneObject->template AddComponent<T>();
      static_cast<AgentComponent&>(*component).Setup(agent);
    }
    if (!component || Tracks(component)) return;
    agentComponents.push_back(component);
    OnAgentComponentAdded(component);
  }
  void Remove(const Ref<Agent>& agent) {
    if (!agent) return;
    const Ref<T> component = agent->template GetComponentInChildren<T>(Inactive::Include);
    if (!component) return;
    const auto found = std::find(agentComponents.begin(), agentComponents.end(), component);
    if (found != agentComponents.end()) agentComponents.erase(found);
    OnAgentComponentRemoved(component);
  }
  bool Tracks(const Ref<T>& component) const {
    return std::find(agentComponents.begin(), agentComponents.end(), component) !=
           agentComponents.end();
  }

  /// Calls `f` on every tracked component in order; the count is taken once.
  template <class F>
  void Broadcast(F&& f) {
    const size_t count = agentComponents.size();
    for (size_t i = 0; i < count && i < agentComponents.size(); ++i) {
      if (agentComponents[i]) f(*agentComponents[i]);
    }
  }

  void OnDestroy() override { agentComponents.clear(); }
};

}  // namespace skerwind
