#include "game/world/camera/camera_limiter.h"

#include "game/islandgen/modules/constants.h"
#include "game/render/device_caps.h"

namespace skerwind {

DECLARE(CameraLimiter) { FIELDS(settings); }

float CameraLimiter::OrthoWidthMax() const {
  float widest = settings.orthoWidthMax;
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

void CameraLimiter::SetIsland(const IslandShape& value) { shape = value; }

void CameraLimiter::UpdateVerticalLimits() {
  islandVerticalMin = std::numeric_limits<float>::max();
  islandVerticalMax = fogVertical = coinVerticalMax = std::numeric_limits<float>::lowest();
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
  verticalMin = std::min(-fogVertical, islandVerticalMin);
  verticalMax = std::max({fogVertical, islandVerticalMax, coinVerticalMax});
}

void CameraLimiter::ResetLevelView() {
  UpdateVerticalLimits();
  ILevelCamera& camera = LevelCameraRef();
  const float middle =
      shape.colliders.empty() ? 0.0f : Lerp(islandVerticalMin, islandVerticalMax, 0.6f);
  camera.SetPosition({0, middle, 0});
  camera.SetYaw(45);
  levelWidth = 2 * shape.fogMaxRad;
  islandWidth = shape.width;
}

float CameraLimiter::ClampHeight(float y, float orthoHeight) const {
  const float a = orthoHeight * Constants::upScale;
  const Rect band = LevelCameraRef().DefaultScreenRect();
  const float low = verticalMin + a * (0.5f - band.YMin());
  const float range = std::max((verticalMax - verticalMin) - a * (band.YMax() - band.YMin()), 0.0f);
  return Clamp(y, low, low + range);
}

void CameraLimiter::LateUpdate() {
  ILevelCamera& camera = LevelCameraRef();
  const float width = LevelCameraExtensions::GetOrthoWidth(camera);
  const float clamped = Clamp(width, OrthoWidthMin(), OrthoWidthMax());
  if (clamped != width) LevelCameraExtensions::SetOrthoWidth(camera, clamped);
  if (camera.LockPanY() || shape.colliders.empty()) return;
  Vec3 position = camera.Position();
  position.y = ClampHeight(position.y, camera.OrthoHeight());
  camera.SetPosition(position);
}

}  // namespace skerwind
