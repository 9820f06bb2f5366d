/*
 * Stains a mesh by raising the red of its vertex colours around a point, using cached vertex data
 * so that only the colours are sent back.
 */
#include "game/units/mesh_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clone.h"
#include "engine/core/transform.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"

namespace skerwind {

DECLARE(MeshPainter) { FIELDS(target); }

void MeshPainter::Setup() {
  if (!target || !target->mesh) return;
  // The copy keeps the paint off other objects that share the mesh.
  mesh = Instantiate(target->mesh);
  target->mesh = mesh;
  verts = mesh->Vertices();
  normals = mesh->Normals();
  normals.resize(verts.size(), Vec3(0, 1, 0));
  colors = mesh->Colors();
  if (colors.size() != verts.size()) colors.assign(verts.size(), Color32());
}

void MeshPainter::Paint(Vec3 worldPosition) {
  if (!mesh) Setup();
  if (!mesh) return;
  // From here on distances are in the mesh's own space, so its scale affects the reach.
  const Vec3 q = target->transform->InverseTransformPoint(worldPosition);
  bool changed = false;
  for (size_t i = 0; i < verts.size(); ++i) {
    const Vec3 offset = q - verts[i];
    const float d2 = Dot(offset, offset);
    if (d2 > kReach * kReach) continue;
    const float d = std::sqrt(d2);
    // A vertex on the point itself has no direction to it, and faces it fully.
    const Vec3 toPoint = d > 0 ? offset / d : normals[i];
    // Only normals turned away lose paint. At distance 0.25 with a dot of -0.5, facing is 0.5 and
    // amount 0.25, which takes a red of 0.2 to 0.4.
    const float facing = std::clamp(Dot(toPoint, normals[i]) + 1, 0.0f, 1.0f);
    const float amount = (1 - 2 * d) * facing;
    Color color = colors[i];
    color.r += (1 - color.r) * std::clamp(amount, 0.0f, 1.0f);
    colors[i] = Color32(color);
    changed = true;
  }
  if (changed) mesh->SetColors(colors);
}

void MeshPainter::OnDestroy() {
  if (mesh) Destroy(mesh);
}

}  // namespace skerwind
