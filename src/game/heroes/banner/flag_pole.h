#pragma once

#include "engine/core/routine.h"
#include "game/foundation/debug/debug_channel_group.h"
#include "game/units/agent_component.h"

namespace skerwind {

/// The banner's pole: kept upright on a spring while carried, leaning with the ground as its
/// bearer walks; it can be planted at a place, as at a house the squad enters, and collected back.
class FlagPole : public AgentComponent {
 public:
  REFLECT(FlagPole, AgentComponent);

  static constexpr float kLength = 0.4f;

  DebugChannelGroup dbgGroup{"flag"};

  void Plant(Ref<Transform> target);
  void Plant(Vec3 position, Quat rotation);
  void Collect();

  void Update() override;

  Ref<Transform> parentTransform;
  Vec3 localPosition{0};
  Vec3 worldPos{0};
  Vec3 tipPos{0};
  Vec3 tipVelocity{0};
  bool held = true;
  Vec3 idealUp{0, 1, 0};

 protected:
  void Setup() override;

 private:
  /// The tip's spring over one frame, in steps of at most 1/120 s.
  void Spring(float dt);
  Routine<> PlantRoutine(Vec3 position, Quat rotation);
  Routine<> CollectRoutine();
};

}  // namespace skerwind
