#pragma once

#include "engine/physics/collider.h"

namespace engine {

class Mesh;

/// The triangles of a mesh, as a skin that is hit from the front. It cannot be a rigid body's own
/// shape.
class MeshCollider : public Collider {
 public:
  REFLECT(MeshCollider, Collider);

  Ref<Mesh> SharedMesh() const { return mesh; }
  /// The triangles are read when they are first needed. Set the mesh again after changing it.
  void SetSharedMesh(Ref<Mesh> value);

  Solid WorldSolid() const override;
  /// Makes the triangles for `scale`, the transform's world scale read beforehand, which the
  /// first cast would make otherwise. It reads only the mesh and writes only this collider, so
  /// colliders may be prepared side by side while nothing else changes them or their meshes.
  void PrepareTriangles(Vec3 scale) const;

  void OnFieldsChanged() override;

 private:
  Ref<Mesh> mesh;
  mutable std::shared_ptr<TriangleSoup> triangles;
  mutable Vec3 trianglesScale{0};
};

}  // namespace engine
