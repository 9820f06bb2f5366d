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

Solid MeshCollider::WorldSolid() const {
  const Vec3 scale = transform->WorldScale();
  if (!triangles || !Same(scale, trianglesScale)) {
    triangles = mesh ? TriangleSoup::Create(mesh->Vertices(), mesh->Triangles(), scale) : nullptr;
    trianglesScale = scale;
  }
  return {.kind = triangles ? Solid::Kind::Mesh : Solid::Kind::Nothing,
          .center = transform->Position(),
          .rotation = transform->Rotation(),
          .triangles = triangles};
}

}  // namespace engine
