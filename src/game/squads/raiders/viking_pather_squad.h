#pragma once

#include <vector>

#include "game/squads/core/squad.h"

namespace skerwind {

class House;
class Island;
class Village;
class VikingPatherSquad;

/// A raider that its squad leads to the house it burns: the arsonist. It hears of its squad's
/// pather, which sets its pace so that the squad keeps together.
struct IHouseWalker {
  virtual ~IHouseWalker() = default;
  virtual void SetPather(Ref<VikingPatherSquad> pather) = 0;
  virtual void SetWalkSpeed(float factor) = 0;
};

/// Leads a raider squad, once ashore, from house to house of the village: it chooses the house to
/// burn, gives every house walker of the squad one shared walk order, and speeds up the ones that
/// fall behind and slows those that run ahead. It stops when no house is left.
class VikingPatherSquad : public SquadCoordinator {
 public:
  REFLECT(VikingPatherSquad, SquadCoordinator);

  enum class State { Waiting, HouseBurning };

  /// Seconds between the steps of the house-burning task.
  static constexpr float kStep = 0.3f;

  void Setup(Ref<Squad> owner) override;
  void OnAgentCreated(Ref<Agent> agent) override;
  void OnAgentRemoved(Ref<Agent> agent) override;

  bool WantsControl() const { return !done; }
  /// The shared walk order at `at`.
  void SampleOrder(const NavPos& at, Vec3& dir, float& dist) const;
  State state() const;
  Ref<Village> village() const;
  Ref<Island> island() const;
  /// The standing house that costs least from the squad's middle, or none.
  Ref<House> GetNewHouse() const;
  float HouseCost(const Ref<House>& house, const NavPos& from) const;
  bool HouseBlocked(const Ref<House>& house, const NavPos& from) const;

  void OnStart() override;
  void OnDestroy() override;

  Ref<House> house;
  bool done = false;
  /// The house walkers of the squad, each with its agent.
  std::vector<std::pair<Ref<Agent>, Ref<IHouseWalker>>> agentComponents;

 private:
  Routine<> HouseBurning();
  Routine<> WalkSpeeds();
  Routine<> Wait(float seconds);
  bool Ashore() const;
};

}  // namespace skerwind
