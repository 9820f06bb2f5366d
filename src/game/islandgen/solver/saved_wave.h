#pragma once

#include <vector>

#include "engine/core/routine.h"
#include "game/islandgen/gen_info.h"
#include "game/islandgen/modules/placement.h"

namespace skerwind {

/// An island's layout, as the solver found it. It is never stored: the seeds give it again.
class SavedWave {
 public:
  /// The two pointers lead into the catalogue.
  struct SavedModule {
    const OrientedModule* orientedModule;
    const Placement* placement;
    Vec3 offset;
  };

  SavedWave(Vec3 size, int count);

  /// The grid, in its own coordinates.
  Bounds GetBounds() const { return {(size - kOne) / 2.0f, size}; }
  Bounds GetVoxelBounds() const { return {size / 2.0f, size + kOne}; }
  /// From a placed module's own space, which its meshes are in, to the island's.
  Mat4 PlacementMatrix(const SavedModule& placed) const;

  /// Puts copies of the modules' houses and props under `container`. Main thread only, and the
  /// layout must outlive the routine.
  Routine<GenInfo> Reconstruct(Ref<Transform> container) const;

  Vec3 size;
  std::vector<SavedModule> dominos;
  Vec3 moduleOffset;  ///< Centres the grid on the origin in x and z.
  Mat4 module2World;
  Mat4 world2Module;
  Mat4 voxel2world;  ///< Voxel (1, 1, 1) is cell (0, 0, 0).
  Mat4 world2Voxel;
};

}  // namespace skerwind
