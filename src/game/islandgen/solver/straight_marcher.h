#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "game/prelude.h"

namespace skerwind {

/// The directions that an island is seen from, as rays of whole-numbered steps.
class StraightMarcher {
 public:
  struct Ray {
    explicit Ray(Vec3Int end);

    std::vector<Vec3Int> pos;  ///< From zero to the far end.
  };

  StraightMarcher() = default;
  /// A ray to every point on the faces of the box of those half-sizes.
  explicit StraightMarcher(Vec3 extents);

  /// Raises each step by `bend` times its distance from the origin.
  void Bend(float bend);

  std::vector<Ray> rays;
};

}  // namespace skerwind
