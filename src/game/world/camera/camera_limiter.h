#pragma once

#include <vector>

#include "engine/math/bounds.h"
#include "game/foundation/records/platform_variant_settings.h"
#include "game/world/camera/level_camera.h"

namespace skerwind {

/// Keeps the view on the island: its width between two limits, and the pivot's height where the
/// island cannot leave the part of the screen that the menus leave free.
class CameraLimiter : public LevelCameraComponent {
 public:
  REFLECT(CameraLimiter, LevelCameraComponent);

  /// Later than any other component's order, so the clamps have the last word each frame.
  static constexpr int kLateOrder = 1000;

  struct Settings {
    REFLECT_FIELDS(Settings, orthoWidthMin, orthoWidthMax);

    float orthoWidthMin = 7.5f;
    float orthoWidthMax = 12;
  };

  /// What the island shows of itself, from any yaw.
  struct IslandShape {
    std::vector<Bounds> colliders;  ///< The voxel colliders, in world space.
    float fogMaxRad = 0;
    std::vector<Vec3> coinTops;  ///< The top centres of the houses' coin bounds.
    float width = 0;
  };

  float OrthoWidthMin() const { return platformSettings.Get().orthoWidthMin; }
  /// Never less than the fog ring's diameter.
  float OrthoWidthMax() const;
  float GetIslandHeight(bool includeCoins, float& vMin, float& vMax) const;
  float GetIslandHeight(bool includeCoins) const;
  float IslandWidth() const { return islandWidth; }
  /// How wide the island stands along the level direction `across`, measured out from the pivot
  /// to its farther side and doubled: the view centred on the pivot shows all of it at that width.
  float IslandSpan(Vec3 across) const;
  float LevelWidth() const { return levelWidth; }
  float VerticalMin() const { return verticalMin; }
  float VerticalMax() const { return verticalMax; }

  /// What an island shows of itself: its voxel colliders, its fog ring, the tops of its houses'
  /// coin bounds and its level's width.
  static IslandShape Measure(const Island& island);
  /// Measures the island that a level is about to be played on; the level's start places the view.
  /// The level's own set-up measures the island it sets up.
  void SetIsland(const IslandShape& shape);
  /// The pivot's height, clamped for a view of that height.
  float ClampHeight(float y, float orthoHeight) const;

  void UpdateInternal() override {}
  void ResetLevelView() override;
  void LateUpdate() override;

  /// The width limits, which a kind of device may have its own of; chosen at the first read.
  mutable PlatformVariantSettings<Settings> platformSettings;

 private:
  void UpdateVerticalLimits();

  IslandShape shape;
  float islandVerticalMin = 0;
  float islandVerticalMax = 0;
  float fogVertical = 0;
  float coinVerticalMax = 0;
  float verticalMin = 0;
  float verticalMax = 0;
  float islandWidth = 0;
  float levelWidth = 0;
};

}  // namespace skerwind
