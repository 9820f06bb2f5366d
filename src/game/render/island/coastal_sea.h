#pragma once

#include <span>
#include <vector>

#include "engine/gfx/mesh_renderer.h"
#include "game/gameflow/island/island_hooks.h"

namespace skerwind {

/// The coastal sea of the merger beside it, drawn in two parts from its island's first entry on:
/// the triangles whose every point reads the island's picture from above only within it, with
/// `_INSIDE_PICTURE`, which spares each read its test of the picture's edge, and after them those
/// near the edge, as before.
class CoastalSea : public IslandComponent, public IIslandEnter {
 public:
  REFLECT(CoastalSea, IslandComponent);

  Routine<GenInfo> OnIslandEnter(Ref<Island> island) override;

  /// Puts first the triangles of `indices` (whole triangles only) whose corners all lie, by
  /// `toWorld`, within `half` of the world's middle along x and along z, each part in the order it
  /// had, and returns how many indices those take.
  static int InsideFirst(std::vector<int>& indices, std::span<const Vec3> positions,
                         const Mat4& toWorld, float half);

  /// How far from a point of the sea it reads the picture: its shelf's taps reach 1, its shade's
  /// 1.2 toward the sun and 0.48 to the side; and a little to spare.
  static constexpr float kTapReach = 1.35f;

  Ref<MeshRenderer> nearEdge;
};

}  // namespace skerwind
