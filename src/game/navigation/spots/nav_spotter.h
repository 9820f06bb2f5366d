#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/islandgen/gen_info.h"

namespace skerwind {

class NavigationMesh;
class NavSpot;
struct Vert;

/// Owns an island's nav spots: one at each nav vertex on the island's grid of corner columns,
/// linked to its neighbours. Answers which spot is nearest a point.
class NavSpotter : public Component {
 public:
  REFLECT(NavSpotter, Component);

  /// How far from the grid, squared, a vertex may lie and still carry a spot.
  static constexpr float kOnGridSqr = 0.001f;

  /// Whether a vertex at local `pos` on an island of `size` lies on the grid of corner columns.
  static bool OnGrid(Vec3 pos, Vec3 size);

  /// Lays the spots, one a step, then links them one row a step.
  Routine<GenInfo> OnIslandFirstEnter(NavigationMesh& mesh, Vec3 islandSize);
  void OnIslandDestroyEntered();
  /// The nearest spot to a point, skipping occupied ones unless asked; ties go to the earlier.
  NavSpot* GetNavSpot(Vec3 pos, bool includeOccupied) const;

  std::vector<NavSpot*> navSpots;
  Ref<Transform> spotContainer;
};

}  // namespace skerwind
