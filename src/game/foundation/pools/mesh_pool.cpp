/*
 * Recycles meshes: a taken mesh is a spare if there is one and a newly created asset otherwise.
 */
#include "game/foundation/pools/mesh_pool.h"

#include "engine/gfx/mesh.h"
#include "game/foundation/math/array_extensions.h"

namespace skerwind {

DECLARE(MeshPool) {}

Ref<Mesh> MeshPool::GetMesh() {
  const Ref<Mesh> spare = Pop(pool);
  return spare ? spare : CreateAsset<Mesh>();
}

void MeshPool::ReturnMesh(Ref<Mesh>& mesh) {
  if (!mesh) return;
  // Emptied on the way in, so a spare is ready as it is taken.
  mesh->Clear();
  pool.push_back(std::exchange(mesh, {}));
}

void MeshPool::ClearPool() {
  Log::Info("MeshPool.ClearPool {}", pool.size());
  for (const Ref<Mesh>& mesh : std::exchange(pool, {})) Destroy(mesh);
}

}  // namespace skerwind
