#pragma once

#include "engine/core/event.h"
#include "game/units/agent_component.h"
#include "game/units/brain.h"

namespace skerwind {

class Longship;

/// A raider aboard a longship. It holds its place on the deck while the ship sails, walks to the
/// bow once the ship has landed and steps off onto the island; a hop or a fall that takes it off
/// the deck ends its time aboard too.
class Pirate : public AgentComponent, public IAgentOrder, public IBrainAction {
 public:
  REFLECT(Pirate, AgentComponent);

  void AddToLongship(Ref<Longship> ship);
  void RemoveFromShip();

  void ApplyOrder() override;
  void ApplyWalk() override;
  /// At a deck position: to the bow on a landed ship, else a slight drift to the deck's middle.
  void SampleOrder(const NavPos& at, Vec3& dir, float& dist) override;
  bool WantsControl() override;
  /// Steps onto the island at the bow of a landed ship.
  bool MaybeAct(Brain& brain) override;

  void OnDestroy() override;

  Ref<Longship> longship;
  Event<> onRemovedFromShip;

 private:
  void PirateUpdate();
  void StandOnOwnMesh();
  bool subscribed = false;
};

}  // namespace skerwind
