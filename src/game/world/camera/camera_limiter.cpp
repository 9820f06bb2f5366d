/*
 * Measures an island once and then, each frame, holds the level camera's width and height within
 * limits drawn from those measurements. Measure gathers world-space shapes, ResetLevelView stores
 * them and has UpdateVerticalLimits turn them into heights on the vertical axis through the
 * origin, and LateUpdate clamps against the result. The heights depend on the camera's pitch at
 * the moment of the reset, so a later change of pitch or shape needs UpdateVerticalLimits again
 * before ClampHeight is right.
 */
#include "game/world/camera/camera_limiter.h"

#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/islandgen/modules/constants.h"
#include "game/islandgen/space/voxel_colliders.h"
#include "game/render/device_caps.h"
#include "game/render/island/fog.h"

namespace skerwind {

DECLARE(CameraLimiter) {
  FIELDS(platformSettings);
  // Its clamps come after every other late update, whatever moved the camera and whenever the
  // limiter was enabled.
  declare.Order(kLateOrder);
}

float CameraLimiter::OrthoWidthMax() const {
  const Settings& settings = platformSettings.Get();
  float widest = settings.orthoWidthMax;
  // A low-end device gets only the lower half of the range: with the limits 7.5 and 12 the widest
  // view becomes 9.75. A larger levelWidth still wins below.
  if (DeviceCaps::IsLowendDevice()) widest = (widest + settings.orthoWidthMin) / 2;
  return std::max(levelWidth, widest);
}

float CameraLimiter::GetIslandHeight(bool includeCoins, float& vMin, float& vMax) const {
  vMin = islandVerticalMin;
  vMax = includeCoins ? std::max(islandVerticalMax, coinVerticalMax) : islandVerticalMax;
  return vMax - vMin;
}

float CameraLimiter::GetIslandHeight(bool includeCoins) const {
  float vMin = 0;
  float vMax = 0;
  return GetIslandHeight(includeCoins, vMin, vMax);
}

// Only stores the shape. The vertical limits follow at ResetLevelView, which measures afresh if
// there is an island by then.
void CameraLimiter::SetIsland(const IslandShape& value) { shape = value; }

CameraLimiter::IslandShape CameraLimiter::Measure(const Island& island) {
  IslandShape measured;
  if (const auto voxels = island.GetComponentInChildren<VoxelColliders>(Inactive::Include)) {
    for (const Ref<BoxCollider>& collider : voxels->colliders) {
      if (collider) measured.colliders.push_back(collider->WorldBounds());
    }
  }
  if (island.fog) measured.fogMaxRad = island.fog->maxRad();
  if (island.village) {
    for (const Ref<House>& house : island.village->houses) {
      if (!house) continue;
      const Bounds& coins = house->coinBounds;
      measured.coinTops.push_back(
          house->transform->TransformPoint(coins.center + Vec3(0, coins.extents.y, 0)));
    }
  }
  const LevelState* record =
      island.levelNode ? island.levelNode->LevelStateRecord().get() : nullptr;
  // The level's record, where there is one, takes precedence over the island's own size.
  const Vec3 size = record ? record->Size() : island.size;
  // The side of a square of equal area: 4 by 9 gives 6.
  measured.width = std::sqrt(size.x * size.z);
  return measured;
}

// Doubling the farther side matters for an island off centre: a box from -1 to 5 along the
// direction spans 10, not 6. Without colliders the span is 0.
float CameraLimiter::IslandSpan(Vec3 across) const {
  across.y = 0;
  across = Normalized(across);
  float farthest = 0;
  for (const Bounds& bounds : shape.colliders) {
    const Vec3 c = bounds.center;
    const Vec3 e = bounds.extents;
    for (const Vec3& corner : {c + Vec3(e.x, 0, e.z), c + Vec3(-e.x, 0, e.z),
                               c + Vec3(-e.x, 0, -e.z), c + Vec3(e.x, 0, -e.z)})
      farthest = std::max(farthest, std::abs(Dot(corner, across)));
  }
  return 2 * farthest;
}

void CameraLimiter::UpdateVerticalLimits() {
  islandVerticalMin = std::numeric_limits<float>::max();
  islandVerticalMax = fogVertical = coinVerticalMax = std::numeric_limits<float>::lowest();
  // Seen at this pitch, a point h away from the axis can appear as much as h * t higher or lower
  // on it, depending on the yaw. Taking both extremes makes the limits hold for any yaw. At 30
  // degrees a corner at height 1 and distance 3 reaches from about -0.73 to 2.73.
  const float t = std::tan(LevelCameraExtensions::GetPitch(LevelCameraRef()) * kPi / 180);
  const auto across = [](Vec3 p) { return std::sqrt(p.x * p.x + p.z * p.z); };
  for (const Bounds& bounds : shape.colliders) {
    const Vec3 c = bounds.center;
    const Vec3 e = bounds.extents;
    for (const Vec3& corner : {c + Vec3(e.x, e.y, e.z), c + Vec3(-e.x, e.y, e.z),
                               c + Vec3(-e.x, e.y, -e.z), c + Vec3(e.x, e.y, -e.z)}) {
      const float h = across(corner);
      islandVerticalMin = std::min(islandVerticalMin, corner.y - h * t);
      islandVerticalMax = std::max(islandVerticalMax, corner.y + h * t);
    }
  }
  fogVertical = t * shape.fogMaxRad;
  for (const Vec3& top : shape.coinTops) {
    coinVerticalMax = std::max(coinVerticalMax, top.y + across(top) * t);
  }
  // Without colliders or coins their extremes are still the starting values, which lose every
  // comparison here, so the fog alone decides.
  verticalMin = std::min(-fogVertical, islandVerticalMin);
  verticalMax = std::max({fogVertical, islandVerticalMax, coinVerticalMax});
}

void CameraLimiter::ResetLevelView() {
  if (const Ref<Island> island = GetIsland()) shape = Measure(*island);
  UpdateVerticalLimits();
  ILevelCamera& camera = LevelCameraRef();
  // Slightly above the middle: limits of -1 and 4 give 2. Without colliders the limits are
  // unusable, hence the 0.
  const float middle =
      shape.colliders.empty() ? 0.0f : Lerp(islandVerticalMin, islandVerticalMax, 0.6f);
  camera.SetPosition({0, middle, 0});
  camera.SetYaw(45);
  levelWidth = 2 * shape.fogMaxRad;
  islandWidth = shape.width;
}

float CameraLimiter::ClampHeight(float y, float orthoHeight) const {
  // The island, its coins included, stays within the band of the screen that the interface
  // leaves free: wholly while it fits there, and filling the band once the view is nearer. The
  // fog ring's far edge would let a held pan carry the island out of the view.
  const float a = orthoHeight * Constants::upScale;
  const Rect band = LevelCameraRef().DefaultScreenRect();
  const float top = std::max(islandVerticalMax, coinVerticalMax);
  // The pivot sits at the screen's centre, 0.5, so these are the pivot heights that put the
  // island's top on the band's top edge and its bottom on the bottom edge. For an island from -1
  // to 3 and a band from 0.1 to 0.9, a = 10 gives -1 and 3, while a = 2.5 gives 2 and 0.
  const float topAtBandTop = top - a * (band.YMax() - 0.5f);
  const float bottomAtBandBottom = islandVerticalMin + a * (0.5f - band.YMin());
  // The two heights swap order once the island outgrows the band, so they are sorted before the
  // clamp.
  return Clamp(y, std::min(topAtBandTop, bottomAtBandBottom),
               std::max(topAtBandTop, bottomAtBandBottom));
}

void CameraLimiter::LateUpdate() {
  ILevelCamera& camera = LevelCameraRef();
  const float width = LevelCameraExtensions::GetOrthoWidth(camera);
  const float clamped = Clamp(width, OrthoWidthMin(), OrthoWidthMax());
  // The width comes first, because the height clamp below reads OrthoHeight from the camera after
  // this change.
  if (clamped != width) LevelCameraExtensions::SetOrthoWidth(camera, clamped);
  if (camera.LockPanY() || shape.colliders.empty()) return;
  Vec3 position = camera.Position();
  position.y = ClampHeight(position.y, camera.OrthoHeight());
  camera.SetPosition(position);
}

}  // namespace skerwind
