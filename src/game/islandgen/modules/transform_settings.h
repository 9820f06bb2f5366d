#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/math/matrix.h"
#include "game/prelude.h"

namespace skerwind {

/// "(x, y, z)" in whole numbers, with halves away from zero and never a "-0".
std::string VectorText(Vec3 vector);

/// One way round that a module can stand.
struct TransformSettings {
  REFLECT_FIELDS(TransformSettings, position, scale, rotation);

  Vec3 position{0};
  Vec3 scale{1};     ///< A negative component mirrors.
  Vec3 rotation{0};  ///< Degrees.

  static TransformSettings Identity() { return {}; }

  Quat Quaternion() const { return FromEuler(rotation); }
  Mat4 Matrix() const { return Trs(position, Quaternion(), scale); }
  /// Mirrored, so that triangles placed by it must have their winding reversed.
  bool GetFlipped() const { return (scale.x < 0) ^ (scale.y < 0) ^ (scale.z < 0); }
  void ApplyLocal(Transform& transform) const;
  std::string GetString() const;
};

/// The size of a level's grid, in cells.
struct LevelSettings {
  Vec3 size{7, 11, 7};

  std::string Key() const { return VectorText(size); }
};

}  // namespace skerwind
