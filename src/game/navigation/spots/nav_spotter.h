#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/remembered_raycast.h"
#include "game/gameflow/island/island_hooks.h"
#include "game/islandgen/gen_info.h"

namespace engine {
class Camera;
}

namespace skerwind {

class Fake3dTex;
class NavigationMesh;
class NavSpot;
class MeshPool;
class TexturePool;
struct Vert;

/// Owns an island's nav spots: one at each nav vertex on the island's grid of corner columns,
/// linked to its neighbours. Answers which spot is nearest a point.
class NavSpotter : public Component,
                   public IIslandFirstEnter,
                   public IIslandEnter,
                   public IIslandWipe,
                   public IIslandDestroyEntered {
 public:
  REFLECT(NavSpotter, Component);

  /// How far from the grid, squared, a vertex may lie and still carry a spot.
  static constexpr float kOnGridSqr = 0.001f;

  /// Whether a vertex at local `pos` on an island of `size` lies on the grid of corner columns.
  static bool OnGrid(Vec3 pos, Vec3 size);

  /// What laying the spots needs of the island.
  struct Site {
    Vec3 size{0};  ///< The island's grid, in cells.
    /// The highlight texture's grid: one texel a corner voxel. None makes no texture.
    Vec3 highlightSize{0};
    Ref<TexturePool> texturePool;
    /// Lends the spots their highlight meshes; none makes them their own.
    Ref<MeshPool> meshPool;
    Vec3 cornerVoxelOffset{0};
    /// The voxel space's normal at a point, which turns the way squads face; none counts zero.
    std::function<Vec3(Vec3)> voxelNormal;
  };

  NavSpotter();
  ~NavSpotter() override;

  // The island's hooks, with what the island and its voxel space give.
  Routine<GenInfo> OnIslandFirstEnter(Ref<Island> island) override;
  Routine<GenInfo> OnIslandEnter(Ref<Island> island) override;
  Routine<GenInfo> OnIslandWipe(Ref<Island> island) override;
  void OnIslandDestroyEntered(Ref<Island> island) override { OnIslandDestroyEntered(); }
  static Site SiteOf(Island& island);

  /// Lays the spots, one a step, then links them one row a step.
  Routine<GenInfo> OnIslandFirstEnter(NavigationMesh& mesh, Site site);
  /// Publishes the highlight texture to the island's shaders.
  void OnIslandEnter();
  /// Clears every highlight until the next paint.
  void OnIslandWipe();
  void OnIslandDestroyEntered();
  /// Paints each spot's highlight into its texel, after every other update.
  void LateUpdate() override;
  /// The nearest spot to a point, skipping occupied ones unless asked; ties go to the earlier.
  NavSpot* GetNavSpot(Vec3 pos, bool includeOccupied) const;

  /// The spot a screen point shows, by rays at the voxel terrain and at the modules; none when the
  /// hit lies more than one unit from the nearest spot.
  NavSpot* NavSpotCast(Vec2 screenPos) const;
  /// The same, also handing back the ray hit that chose the spot (or the terrain's, when none).
  NavSpot* NavSpotCast(Vec2 screenPos, RaycastHit& hit) const;
  /// The same from rays already cast at the voxel terrain and at the modules, seen by `camera`.
  NavSpot* ChooseSpot(const Camera& camera, Vec2 screenPos, const RaycastHit& voxelHit,
                      const RaycastHit& moduleHit, RaycastHit& hit) const;
  Ref<NavSpot> spotTemplate;  ///< What every spot is made from; none makes bare spots.
  std::vector<NavSpot*> navSpots;
  Ref<Transform> spotContainer;
  std::unique_ptr<Fake3dTex> highlightTex;
  Ref<MeshPool> meshPool;  ///< The campaign's, which the spots take their meshes from.

 private:
  // Cast again every frame under the hovering pointer.
  mutable RememberedRaycast voxelCast, moduleCast;
};

}  // namespace skerwind
