#pragma once

#include <vector>

#include "engine/physics/collider.h"
#include "game/gameflow/island/island_hooks.h"

namespace skerwind {

class VavuvOpace;

/// The island's solid corners as a few large boxes on this object: neighbouring solid corners are
/// merged greedily towards +z, +x and +y. Its object's layer is the one ray casts at the terrain
/// ask for.
class VoxelColliders : public Component, public IIslandProcessor {
 public:
  REFLECT(VoxelColliders, Component);

  /// The box of corners `min` to `max`, both included, in corner coordinates.
  struct Box {
    Vec3Int min{0};
    Vec3Int max{0};
  };

  Routine<GenInfo> OnIslandProcess(Ref<Island> island, const SavedWave& savedWave) override;
  /// Builds the boxes of a voxel space, a corner a step.
  Routine<GenInfo> Build(const VavuvOpace& space);
  /// Destroys every collider made so far.
  void ResetWave();

  /// The boxes that cover the fully solid corners, in the order they are made.
  static std::vector<Box> Consolidate(const VavuvOpace& space);

  std::vector<Ref<BoxCollider>> colliders;
  int colliderCount = 0;

 private:
  void AddBox(const Box& box);
};

}  // namespace skerwind
