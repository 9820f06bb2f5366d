/*
 * Writes the settings into a transform's local values or into a short text.
 */
#include "game/islandgen/modules/transform_settings.h"

namespace skerwind {

std::string VectorText(Vec3 vector) {
  // Rounding to an integer drops the sign of zero, so -0.4 prints as 0.
  return fmt::format("({}, {}, {})", std::lround(vector.x), std::lround(vector.y),
                     std::lround(vector.z));
}

void TransformSettings::ApplyLocal(Transform& transform) const {
  transform.SetLocalPosition(position);
  transform.SetLocalRotation(Quaternion());
  transform.SetLocalScale(scale);
}

std::string TransformSettings::GetString() const {
  return fmt::format("t {}, r {}, s {}", VectorText(position), VectorText(rotation),
                     VectorText(scale));
}

}  // namespace skerwind
