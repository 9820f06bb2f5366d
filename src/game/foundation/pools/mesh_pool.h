#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace engine {
class Mesh;
}

namespace skerwind {

/// A campaign's spare meshes.
class MeshPool : public Component {
 public:
  REFLECT(MeshPool, Component);

  /// Always an empty one.
  Ref<Mesh> GetMesh();
  /// Empties the caller's handle. Harmless when that is empty already.
  void ReturnMesh(Ref<Mesh>& mesh);
  /// Destroys the spares.
  void ClearPool();

 private:
  std::vector<Ref<Mesh>> pool;
};

}  // namespace skerwind
