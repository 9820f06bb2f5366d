#pragma once

#include <memory>
#include <vector>

#include "engine/core/routine.h"
#include "game/squads/core/squad_coordinator_agent_tracker.h"
#include "game/squads/player/english_pather.h"

namespace skerwind {

class IPathTarget;
class NavSpot;

/// Where on and round its nav spot each agent of a player's squad stands, and which way it faces.
/// Slots come from the squad's formation grid walked onto the mesh; overlapping ones are pushed
/// apart, the hero keeps the slot nearest a point behind the centre, away from the enemy, and the
/// others trade slots when that shortens their walks. Once the squad has arrived every agent
/// turns, one after the other, to the spot's way.
class NavSpotFormationSquad : public SquadCoordinatorAgentTracker<EnglishFormationAgent> {
 public:
  REFLECT(NavSpotFormationSquad, SquadCoordinator);

  using OrderPos = EnglishFormationAgent::OrderPos;

  /// Squads that have arrived turn at once after a move no longer than this.
  static constexpr float kShortMove = 1.5f;
  /// Turns sharper than this (a dot below it) wait for the arrival.
  static constexpr float kSharpTurn = 0.7f;
  static constexpr int kWarmupPasses = 4;

  void Setup(Ref<Squad> owner) override;
  void OnStart() override;
  void OnAgentComponentAdded(Ref<EnglishFormationAgent> component) override;
  void OnAgentComponentRemoved(Ref<EnglishFormationAgent> component) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  Ref<NavSpot> GetNavSpot() const { return navSpot; }
  void SetNavSpot(Ref<NavSpot> newNavSpot);
  /// The spot as a path target, which the controller also sets directly.
  Ref<NavSpot> navSpot;
  void UpdateFormation();
  void OnPathTargetChanged(Ref<IPathTarget> target);

  /// Facing in a slot: the spot's way, turned up the slope a little, flat.
  static Vec3 Facing(Vec3 newDir, const NavPos& at);
  /// One pass of the pusher; true when it moved a slot.
  bool PushPass();
  void CentreSwap();
  void SlotSwap();

  Ref<NavSpot> oldNavSpot;
  Ref<EnglishPatherSquad> squadPather;
  std::vector<std::shared_ptr<OrderPos>> orders;
  bool squadSpawned = false;
  bool arrived = false;
  int swapIndex = 0;

 private:
  Routine<> SlotPusher();
  Routine<> ArrivalWait(float oldDist, Vec3 oldDir, Vec3 newDir);
  float RadiusOf(const OrderPos& order) const;
};

}  // namespace skerwind
