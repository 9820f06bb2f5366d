#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "game/prelude.h"

namespace engine {
class Mesh;
class MeshFilter;
}  // namespace engine

namespace skerwind {

/// Takes blood into a mesh that is no island, such as a longship's deck: the red of its vertex
/// colours is the amount of blood, which the deck's shader mixes into the planks. Sits on the
/// object of the navigation mesh that it paints.
class MeshPainter : public Component {
 public:
  REFLECT(MeshPainter, Component);

  static constexpr float kReach = 0.5f;  ///< Vertices farther than this from the point keep theirs.

  /// Puts a copy of the target's mesh on it, and caches its vertices, normals and colours (all
  /// zero when the mesh has none, or not one for each vertex).
  void Setup();
  /// Blood at a world point: a vertex there turns fully red, one `kReach` away not at all, and
  /// one whose normal faces away from the point takes less.
  void Paint(Vec3 worldPosition);

  Ref<MeshFilter> target;
  Ref<Mesh> mesh;  ///< Its own copy, made on first use.

 protected:
  void OnDestroy() override;

 private:
  std::vector<Vec3> verts;
  std::vector<Vec3> normals;
  std::vector<Color32> colors;
};

}  // namespace skerwind
