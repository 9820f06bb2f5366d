#pragma once

#include <vector>

#include "game/navigation/mesh/nav_pos.h"
#include "game/squads/core/squad.h"

namespace skerwind {

class Arsonist;
class House;

/// The coordinator of a raider squad: the house the squad goes to burn and the one walk order that
/// takes its arsonists there. Until a house is chosen the order only keeps them off the mesh's
/// edge.
class VikingPatherSquad : public SquadCoordinator {
 public:
  REFLECT(VikingPatherSquad, SquadCoordinator);

  enum class State { Waiting, HouseBurning };

  void Setup(Ref<Squad> owner) override;
  void OnAgentCreated(Ref<Agent> agent) override;
  void OnAgentRemoved(Ref<Agent> agent) override;

  State GetState() const;
  bool WantsControl() const { return !done; }
  void SampleOrder(const NavPos& at, Vec3& dir, float& dist) const;

  Ref<House> house;
  bool done = false;
  std::vector<Ref<Arsonist>> agentComponents;
};

}  // namespace skerwind
