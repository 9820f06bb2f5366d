#pragma once

#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/component.h"

namespace engine {

/// The values of a controller's properties for one animator: blended layer by layer, and then
/// written to the objects. A property that the clips stop animating goes back, once, to the value
/// that it had when the pose was made, and is then left alone.
class Pose {
 public:
  /// Logs an error for each property that is not to be found on or below `root`.
  Pose(const std::vector<AnimatedProperty>& properties, Transform& root);

  /// Clips that are added up to the next call share a layer, and their weights at most 1.
  void BeginLayer(bool additive);
  /// Only a clip that `leads` its layer sets the values that do not blend.
  void Add(const AnimationClip& clip, float time, float weight, bool leads);
  /// Writes what differs from what the objects have, and starts the next pose.
  void Write();

 private:
  struct Slot {
    const AnimatedProperty* property = nullptr;
    Ref<Component> component;
    void* field = nullptr;   ///< Null inside a list, which may move.
    bool isEnabled = false;  ///< The component's own switch, which goes through its setter.

    float restNumber = 0;
    float below = 0;  ///< The number as the lower layers left it.
    float number = 0;
    int layer = 0;  ///< The last that added to it in this pose; 0 for none.

    std::shared_ptr<void> restValue;
    const void* value = nullptr;

    bool wasAnimated = false;
    size_t turn = 0;  ///< For a rotation, an index into `turns`.
  };

  /// An object's rotation as Euler angles, which cannot be read back from its transform.
  struct Turn {
    Ref<Transform> transform;
    Vec3 angles{0};
    bool isAnimated = false;
  };

  void Bind(Slot& slot, Transform& root);
  void BindField(Slot& slot, Transform& object);
  void WriteNumber(const Slot& slot, float number);
  void WriteValue(const Slot& slot, const void* value);

  std::vector<Slot> slots;
  std::vector<Turn> turns;
  int layer = 0;
  bool isAdditive = false;
};

}  // namespace engine
