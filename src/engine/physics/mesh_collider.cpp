/*
 * Turns a mesh into a triangle solid for casts, building the triangles when they are first needed
 * and keeping them until the fields or the world scale change.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/gfx/mesh.h"
#include "engine/physics/triangle_soup.h"

namespace engine {

DECLARE(MeshCollider) { FIELDS(mesh); }

void MeshCollider::SetSharedMesh(Ref<Mesh> value) {
  mesh = value;
  OnFieldsChanged();
}

void MeshCollider::OnFieldsChanged() {
  triangles.reset();
  Changed();
}

void MeshCollider::PrepareTriangles(Vec3 scale) const {
  triangles = mesh ? TriangleSoup::Create(mesh->Vertices(), mesh->Triangles(), scale) : nullptr;
  trianglesScale = scale;
}

Solid MeshCollider::WorldSolid() const {
  const Vec3 scale = transform->WorldScale();
  // Scale is built into the triangles while position and rotation travel beside them, so moving or
  // turning rebuilds nothing.
  if (!triangles || !Same(scale, trianglesScale)) PrepareTriangles(scale);
  return {.kind = triangles ? Solid::Kind::Mesh : Solid::Kind::Nothing,
          .center = transform->Position(),
          .rotation = transform->Rotation(),
          .triangles = triangles};
}

}  // namespace engine
