#pragma once

#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/bounds.h"
#include "game/foundation/states/agent_state.h"
#include "game/navigation/mesh/nav_pos.h"

namespace skerwind {

class Agent;
class EnglishSquad;
class Faction;
class IPassedClick;
class Squad;

/// A squad-wide behaviour, one of each type on a squad.
class SquadCoordinator : public Component {
 public:
  REFLECT(SquadCoordinator, Component);

  virtual void Setup(Ref<Squad> owner);
  virtual void OnAgentCreated(Ref<Agent>) {}
  virtual void OnAgentRemoved(Ref<Agent>) {}

  Ref<Squad> squad;
  /// The squad when it is the player's; none for raiders.
  Ref<EnglishSquad> enSquad;
};

/// A part of a squad template that needs its squad once, at set-up.
struct ISquadSetup {
  virtual ~ISquadSetup() = default;
  virtual void SquadSetup(Ref<Squad> squad) = 0;
};

/// A group of agents of one side. Its root state says whether it is live; it follows its agents'
/// spawning, deaths and removal and keeps a box around them.
class Squad : public Component {
 public:
  REFLECT(Squad, Component);

  /// Every squad set up and not destroyed, and those that are live with living agents.
  static std::vector<Ref<Squad>> all;
  static std::vector<Ref<Squad>> allLiving;

  /// A copy of this template under `parent`, set up for `side` at `at`; switched off until its
  /// first agent spawns.
  Ref<Squad> SpawnGetFromPrefab(const NavPos& at, Ref<Faction> side, Ref<Transform> parent);
  /// The same under the side's island's run container, at `GetRandomNavPos`.
  Ref<Squad> SpawnGetFromPrefab(Ref<Faction> side);
  void SpawnFromPrefab(Ref<Faction> side) { SpawnGetFromPrefab(side); }
  /// A point of one of the last six triangles of the island's navigation mesh.
  static NavPos GetRandomNavPos();
  /// Where the agent stands in the squad's box, -1 to 1 on each axis; random on an axis the box
  /// has no extent along.
  Vec3 GetRelativePositionInBounds(const Ref<Agent>& agent) const;
  /// The part of the squad's object that takes clicks passed on by its soldiers, or none.
  IPassedClick* PassedClicker() const;

  virtual bool Alive() const { return !livingAgents.empty(); }
  bool Dead() const { return !Alive(); }
  /// Counts a death once; raises `onAllDead` with the last.
  virtual void ReportDead(Ref<Agent> agent);
  virtual void ReportDestroyed(Ref<Agent> agent);
  virtual void Setup();
  /// The level is over, for the reason of `EndOfLevel::Reason` given by its number.
  virtual void LevelEnded(int reason) {}
  virtual void SpawnAgent(Ref<Agent> templateAgent, int count);
  virtual std::string GetAgentName(const Ref<Agent>& templateAgent);
  Ref<Agent> CreateAgent(Ref<Agent> templateAgent, const NavPos& at);
  void BroadcastChange() { onSquadChanged(); }
  NavPos GetAverageNavPos() const;

  template <class T>
  Ref<T> GetSquadCoordinator();

  void Update() override;
  void OnDestroy() override;

  Ref<Faction> faction;
  int level = 0;
  AgentStateRoot stateRoot{4};
  std::vector<Ref<Agent>> agents;
  std::vector<Ref<Agent>> livingAgents;
  NavPos navPos;
  Bounds bounds;
  std::map<std::type_index, Ref<SquadCoordinator>> specialities;
  /// Counts the changes of `specialities`, for whoever keeps what was found there: each change
  /// counts here.
  uint32_t specialitiesChanged = 0;
  /// What takes the clicks passed through to its agents: the component on its own object that
  /// accepts them, found at set-up; none when it has no such part.
  Ref<IPassedClick> passedClicker;

  Event<> onAllDead;
  Event<> onDestroy;
  Event<> onAllDestroyed;
  Event<> onSquadChanged;
  Event<Ref<Agent>> onAgentCreated;
  Event<Ref<Agent>> onAgentSpawned;
  Event<Ref<Agent>> onAgentRemoved;

 private:
  void OnRootChanged(bool on);

  int iterator = 0;
};

/// A part of a squad's own object, or of one of its children, that works for that squad.
class SquadComponent : public Component {
 public:
  REFLECT(SquadComponent, Component);

  /// The squad on this object or the nearest above it, looked up once and then kept.
  Ref<Squad> squad();

 private:
  Ref<Squad> cachedSquad;
};

template <class T>
Ref<T> Squad::GetSquadCoordinator() {
  const auto found = specialities.find(typeid(T));
  if (found != specialities.end()) return found->second.template As<T>();
  const Ref<SceneObject> holder = SceneObject::Create(std::string(ClassOf<T>().name), transform);
  const Ref<T> made = holder->template AddComponent<T>();
  specialities[typeid(T)] = made;
  ++specialitiesChanged;
  made->Setup(Ref<Squad>(this));
  return made;
}

}  // namespace skerwind
