/*
 * Lays an island's nav spots, paints their highlights into a small 3D texture for the land's
 * shaders, and finds the spot nearest a point or under the pointer. The first-enter routine builds
 * it in steps: container, texture, traced outlines, spots, then neighbour links. Entering
 * publishes the texture, LateUpdate repaints it from navSpots, and destroying the island drops
 * both. An island without a highlight size or texture pool gets no texture, and the painting
 * methods then do nothing. The spotters share publishedSpotter, which decides whose highlights
 * drive the global keyword.
 */
#include "game/navigation/spots/nav_spotter.h"

#include <limits>

#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/shader_globals.h"
#include "engine/physics/physics.h"
#include "game/campaign/level_node.h"
#include "game/foundation/math/extra_math.h"
#include "game/foundation/meshes/fake_3d_tex.h"
#include "game/foundation/scene/layer_master.h"
#include "game/foundation/threads/side_by_side.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/space/vavuv_opace.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/world/camera/level_camera.h"

namespace skerwind {

DECLARE(NavSpotter) { FIELDS(spotTemplate); }

namespace {

// A spot's texel is the corner voxel nearest a point this far above it.
constexpr float kHighlightLift = 0.4f;
/// On while no spot is lit, so that the land leaves its highlights out: the grid is clear.
constexpr std::string_view kNoHighlightKeyword = "_NO_HIGHLIGHT";
/// The spotter whose highlights the land reads, which alone says whether any is lit.
const NavSpotter* publishedSpotter = nullptr;
// A hit further than this from the nearest spot shows no spot.
constexpr float kMostMissSqr = 1;

RaycastHit HitAlong(RememberedRaycast& cast, const Ray& ray, LayerMask mask) {
  return cast.Raycast(ray, std::numeric_limits<float>::infinity(), mask);
}

}  // namespace

// Both are defined here because the header only forward-declares Fake3dTex, and the unique_ptr
// needs the complete type to delete it.
NavSpotter::NavSpotter() = default;
NavSpotter::~NavSpotter() = default;

// Adding half the size moves an island centred on the origin so that its corner columns fall on
// whole numbers; height plays no part. With a size of 5, x = 0.5 becomes 3 and is on the grid,
// while x = 0 becomes 2.5, whose squared miss of 0.25 is far above kOnGridSqr.
bool NavSpotter::OnGrid(Vec3 pos, Vec3 size) {
  const Vec2 p(pos.x + size.x / 2, pos.z + size.z / 2);
  return SqrDistance(p, ExtraMath::Round(p)) <= kOnGridSqr;
}

// Whatever the island lacks keeps its default: outside a campaign there are no pools, and without
// a voxel space the highlight size stays zero and voxelNormal stays empty.
NavSpotter::Site NavSpotter::SiteOf(Island& island) {
  Site site{.size = island.size};
  if (island.levelNode && island.levelNode->GetCampaign()) {
    site.texturePool = island.texturePool();
    site.meshPool = island.meshPool();
  }
  if (const Ref<VavuvOpace> space = island.vavuvOpace) {
    // One texel for each corner of the voxel space.
    site.highlightSize = space->vavuvOize;
    site.cornerVoxelOffset = space->cornerVoxelOffset;
    // As the voxels give it: shorter in hollows, where a spot leans less on the ground's slope.
    site.voxelNormal = [space](Vec3 p) {
      return space ? Vec3(space->GetNormalLinear(p)) : Vec3(0);
    };
  }
  return site;
}

Routine<GenInfo> NavSpotter::OnIslandFirstEnter(Ref<Island> island) {
  const Ref<NavigationMesh> mesh = island->navMesh();
  Routine<GenInfo> laying = OnIslandFirstEnter(*mesh, SiteOf(*island));
  while (laying.Step()) co_yield laying.Current();
}

Routine<GenInfo> NavSpotter::OnIslandEnter(Ref<Island>) {
  OnIslandEnter();
  co_yield {"NavSpotter"};
}

Routine<GenInfo> NavSpotter::OnIslandWipe(Ref<Island>) {
  OnIslandWipe();
  co_yield {"NavSpotter"};
}

// The site is taken by value so that it lives in the routine's frame across steps; the mesh is
// only referenced and must outlast the last step.
Routine<GenInfo> NavSpotter::OnIslandFirstEnter(NavigationMesh& mesh, Site site) {
  SetEnabled(true);
  meshPool = site.meshPool;
  co_yield {"NavSpotter"};
  spotContainer = SceneObject::Create("SpotContainer", transform)->transform;
  co_yield {"NavSpotter"};
  if (site.highlightSize != Vec3(0) && site.texturePool) {
    highlightTex =
        std::make_unique<Fake3dTex>(site.highlightSize, Color(0, 0, 0, 0), site.texturePool);
    highlightTex->SampleLinearly();
  }
  co_yield {"NavSpotter"};

  // Each spot's distance field and outline read only the finished mesh, so they are traced side
  // by side.
  std::vector<const Vert*> spotVerts;
  for (const Vert* vert : mesh.verts) {
    if (OnGrid(vert->pos, site.size)) spotVerts.push_back(vert);
  }
  std::vector<NavSpot::Traced> traced(spotVerts.size());
  // The results are sized beforehand, so each worker writes only its own elements and needs no
  // lock, and traced[i] still belongs to spotVerts[i] in the loop below.
  SideBySide(spotVerts.size(), 4, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) traced[i] = NavSpot::Trace(*spotVerts[i]);
  });
  co_yield {"NavSpotter"};

  for (size_t i = 0; i < spotVerts.size(); ++i) {
    const Vert* vert = spotVerts[i];
    const Ref<NavSpot> spot =
        spotTemplate ? Instantiate(spotTemplate, spotContainer)
                     : SceneObject::Create("NavSpot", spotContainer)->AddComponent<NavSpot>();
    const Vec3 normal = site.voxelNormal ? site.voxelNormal(vert->pos) : Vec3(0);
    // The index is read before the push, so it equals the spot's place in navSpots.
    spot->Setup(vert, this, static_cast<int>(navSpots.size()), site.size.x, normal,
                std::move(traced[i]));
    navSpots.push_back(spot.Get());
    if (highlightTex) {
      // With a corner offset of (-2, 0, -2), an end point at (1, 2.3, -1) becomes (3, 2.7, 1)
      // after the lift and rounds to texel (3, 3, 1); without the lift it would take the layer
      // below.
      const Vec3 texel = ExtraMath::Round(spot->EndPointPosition() - site.cornerVoxelOffset +
                                          Vec3(0, kHighlightLift, 0));
      spot->pixelIndex = highlightTex->GetIndex(Vec3Int(texel));
    }
    co_yield {"NavSpotter"};
  }

  for (size_t i = 0; i < navSpots.size(); ++i) {
    // Starting at i + 1 offers each pair once, so 4 spots make 6 calls. It has to wait until the
    // spots are all set up.
    for (size_t j = i + 1; j < navSpots.size(); ++j) {
      NavSpot::MaybeSetupNeighbours(*navSpots[i], *navSpots[j]);
    }
    co_yield {"NavSpotter"};
  }
  spotContainer->sceneObject->SetActive(false);
  co_yield {"NavSpotter"};
}

void NavSpotter::OnIslandEnter() {
  if (!highlightTex) return;
  highlightTex->SetShaderVariables("_HighlightTex", "", "");
  publishedSpotter = this;
}

void NavSpotter::OnIslandWipe() {
  if (highlightTex) highlightTex->SetAllPixels(Color(0, 0, 0, 0));
}

void NavSpotter::OnIslandDestroyEntered() {
  // The keyword is global, so a spotter that another has since replaced must leave it alone.
  if (publishedSpotter == this) {
    publishedSpotter = nullptr;
    GlobalKeywords().Set(kNoHighlightKeyword, false);
  }
  // The list holds plain pointers to objects under the container, so it is emptied before they are
  // destroyed.
  navSpots.clear();
  if (spotContainer) Destroy(spotContainer->sceneObject);
  spotContainer = {};
  if (highlightTex) highlightTex->Destroy();
  highlightTex.reset();
}

void NavSpotter::LateUpdate() {
  if (!highlightTex) return;
  bool lit = false;
  for (const NavSpot* spot : navSpots) {
    const Color32 color(spot->GetHighlightColor());
    highlightTex->pixels.at(spot->pixelIndex) = color;
    // Alpha is tested after the change to Color32, so a highlight too faint for eight bits counts
    // as unlit, just as the texture stores it.
    lit = lit || color.a > 0;
  }
  highlightTex->ApplyPixels();
  if (publishedSpotter == this) GlobalKeywords().Set(kNoHighlightKeyword, !lit);
}

// Null when there are no spots, or when each one is occupied and occupied ones are not wanted.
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

NavSpot* NavSpotter::NavSpotCast(Vec2 screenPos) const {
  RaycastHit hit;
  return NavSpotCast(screenPos, hit);
}

NavSpot* NavSpotter::NavSpotCast(Vec2 screenPos, RaycastHit& hit) const {
  // Cleared first, so that leaving early without a camera hands back no stale hit.
  hit = {};
  const Ref<LevelCamera> level = LevelCamera::Instance();
  if (!level || !level->cameraRef) return nullptr;
  const Camera& camera = *level->cameraRef;
  // Both casts follow the one ray under the pointer.
  const Ray ray = camera.ScreenPointToRay(screenPos);
  return ChooseSpot(camera, screenPos, HitAlong(voxelCast, ray, LayerMaster::voxelMask),
                    HitAlong(moduleCast, ray, LayerMaster::moduleMask), hit);
}

// Each hit proposes its nearest spot, occupied or not, and the one drawn closer to the pointer
// wins. With the pointer at (100, 100), a terrain spot at (103, 104) scores 25 and beats a module
// spot at (110, 100), which scores 100; a tie stays with the module.
NavSpot* NavSpotter::ChooseSpot(const Camera& camera, Vec2 screenPos, const RaycastHit& voxelHit,
                                const RaycastHit& moduleHit, RaycastHit& hit) const {
  NavSpot* a = voxelHit ? GetNavSpot(voxelHit.point, true) : nullptr;
  NavSpot* b = moduleHit ? GetNavSpot(moduleHit.point, true) : nullptr;
  NavSpot* chosen = b;
  hit = b ? moduleHit : voxelHit;
  if (a && b) {
    auto screenDistance = [&](const NavSpot* s) {
      const Vec3 p = camera.WorldToScreenPoint(s->navPos.Pos());
      return SqrDistance(Vec2(p), screenPos);
    };
    if (screenDistance(a) < screenDistance(b)) {
      chosen = a;
      hit = voxelHit;
    }
  } else if (a) {
    chosen = a;
  }
  // Measured from the hit that won: 0.9 units away gives 0.81 and passes, 1.2 gives 1.44 and
  // yields no spot, though hit stays filled in.
  if (chosen && SqrDistance(chosen->navPos.Pos(), hit.point) > kMostMissSqr) return nullptr;
  return chosen;
}

}  // namespace skerwind
