#include "game/navigation/spots/nav_spotter.h"

#include <limits>

#include "engine/core/lifetime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/foundation/math/extra_math.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/navigation/spots/nav_spot.h"

namespace skerwind {

DECLARE(NavSpotter) {}

bool NavSpotter::OnGrid(Vec3 pos, Vec3 size) {
  const Vec2 p(pos.x + size.x / 2, pos.z + size.z / 2);
  return SqrDistance(p, ExtraMath::Round(p)) <= kOnGridSqr;
}

Routine<GenInfo> NavSpotter::OnIslandFirstEnter(NavigationMesh& mesh, Vec3 islandSize) {
  SetEnabled(true);
  co_yield {"NavSpotter"};
  spotContainer = SceneObject::Create("SpotContainer", transform)->transform;
  co_yield {"NavSpotter"};
  for (const Vert* vert : mesh.verts) {
    if (!OnGrid(vert->pos, islandSize)) continue;
    auto spot = SceneObject::Create("NavSpot", spotContainer)->AddComponent<NavSpot>();
    spot->Setup(vert, this, static_cast<int>(navSpots.size()), islandSize.x, Vec3(0));
    navSpots.push_back(spot.Get());
    co_yield {"NavSpotter"};
  }
  for (size_t i = 0; i < navSpots.size(); ++i) {
    for (size_t j = i + 1; j < navSpots.size(); ++j) {
      NavSpot::MaybeSetupNeighbours(*navSpots[i], *navSpots[j]);
    }
    co_yield {"NavSpotter"};
  }
  spotContainer->sceneObject->SetActive(false);
  co_yield {"NavSpotter"};
}

void NavSpotter::OnIslandDestroyEntered() {
  navSpots.clear();
  if (spotContainer) Destroy(spotContainer->sceneObject);
  spotContainer = {};
}

NavSpot* NavSpotter::GetNavSpot(Vec3 pos, bool includeOccupied) const {
  NavSpot* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (NavSpot* spot : navSpots) {
    if (!includeOccupied && spot->IsOccupied()) continue;
    const float d = SqrDistance(pos, spot->vert->pos);
    if (d < bestDistance) {
      best = spot;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace skerwind
