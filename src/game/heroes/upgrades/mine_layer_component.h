#pragma once

#include <functional>
#include <string>

#include "game/foundation/states/agent_state.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/units/agent_component.h"

namespace skerwind {

class DistanceField;
class NavSpot;
class ProximityMine;

/// Carries a hero's mine to a spot: the hero walks there holding it and drops it within a step of
/// the spot, or tosses it the last stretch when the walk takes longer than two seconds. Anything
/// that cuts the walk short still drops the mine a little way ahead, and the end always reports.
class MineLayerComponent : public AgentComponent {
 public:
  REFLECT(MineLayerComponent, AgentComponent);

  static constexpr float placeRange = 0.1f;
  static constexpr float kWalkLimit = 2;
  static constexpr float kTossReach = 0.5f;
  static constexpr float kDropReach = 0.2f;

  void StartPlacing(const Ref<ProximityMine>& mine, const Ref<NavSpot>& spot,
                    std::function<void()> ended, std::string sound = {});
  /// Sends the carried mine onto `navPos`; nothing without one.
  void Place(const NavPos& navPos);
  const DistanceField* distanceField() const;

  Ref<Transform> attachmentTransform;
  std::string defaultPlaceSound = "Sfx/Torch/Throw";
  std::string audioOverride;
  Ref<NavSpot> navSpot;
  Ref<ProximityMine> proximityMine;
  NavPos targetPos;
  Shared<AgentState> mineLaying;
  std::function<void()> onEnded;

 protected:
  void Setup() override;

 private:
  void LayingUpdate();
  void LayingEnded();
  /// `targetPos` moved to at most `reach` from the carried mine towards it.
  void PullTargetTowardsMine(float reach);
};

}  // namespace skerwind
