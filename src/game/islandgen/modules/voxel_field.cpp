/*
 * Colours a block of 6 by 6 by 6 points by the kind of place each one is.
 */
#include "game/islandgen/modules/voxel_field.h"

#include "game/foundation/math/extra_math.h"

namespace skerwind {

DECLARE(VoxelField) {}

VoxelField::Type VoxelField::GetType(Vec3 point) {
  const auto isEven = [](float value) { return std::fmod(value, 2.0f) == 0; };
  // The number of even coordinates is the enum's value, so the order of `Type` matters: (1, 1, 1)
  // gives Box and (2, 1, 2) gives Edge.
  return static_cast<Type>(isEven(point.x) + isEven(point.y) + isEven(point.z));
}

void VoxelField::OnDrawGizmosSelected() {
  constexpr int kWidth = 6;
  constexpr float kCubeSize = 0.3f;
  constexpr float kHuePerType = 0.25f;
  Gizmos::matrix = transform->LocalToWorld();
  for (int i = 0; i < kWidth * kWidth * kWidth; ++i) {
    const Vec3 point(ExtraMath::IndexToCoordinate(i, Vec3Int(kWidth)));
    Gizmos::color = Color::FromHsv(static_cast<int>(GetType(point)) * kHuePerType, 1, 1);
    Gizmos::DrawWireCube(point, Vec3(kCubeSize));
  }
}

}  // namespace skerwind
