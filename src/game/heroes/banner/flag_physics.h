#pragma once

#include <optional>
#include <vector>

#include "engine/core/routine.h"
#include "game/units/agent_component.h"

namespace skerwind {

class Wind;

/// The banner's cloth as a short trail of nodes: dropped at the top of the pole, they drift with
/// the island's wind, lean to the camera's side, flutter, slide along the ground and blow round
/// the nearest house.
class FlagPhysics : public AgentComponent {
 public:
  REFLECT(FlagPhysics, AgentComponent);

  struct Node {
    REFLECT_FIELDS(Node, up, pos, velocity, noise, creationTime);

    Vec3 up{0, 1, 0};  ///< The pole's up when it was dropped.
    Vec3 pos{0};
    Vec3 velocity{0};  ///< Never vertical.
    float noise = 0;   ///< In [-1, 1].
    float creationTime = 0;
  };

  /// A node at the pole's top, the trail then cut after the node that reaches `maxLength`.
  void DropNode();

  void Update() override;

  /// The surface under a node: its normal and how open it is (0 solid, 1 open air).
  struct Ground {
    Vec3 normal{0, 1, 0};
    float openness = 1;
  };
  /// A node's velocity from the wind `w` sampled at it: lengthened to `minWindSpeed`, leaning to
  /// the camera's side, fluttering by the node's noise, sliding along the ground, level, and
  /// turned aside by the shelter of `houseBox` (none without a house).
  static Vec3 Drift(const Node& node, Vec3 w, Vec3 cameraSide, float minWindSpeed,
                    std::optional<Ground> ground, const Bounds* houseBox);

  float maxLength = 1;
  std::vector<Node> nodes;
  float minWindSpeed = 0.5f;
  Ref<Wind> wind;

 protected:
  void Setup() override;

 private:
  Node MakeNode() const;
  Routine<> Simulate();
  /// The wind's push on one node, with the lean, the flutter, the ground and the shelter.
  Vec3 NodeVelocity(const Node& node, Vec3 cameraSide, const Bounds* houseBox) const;

  Routine<> updateEnumerator;
};

}  // namespace skerwind
