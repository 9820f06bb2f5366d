#include "engine/gfx/line_batch.h"

#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"

namespace engine {

void LineBatch::Add(Vec3 from, Vec3 to, Color color) {
  for (const Vec3& end : {from, to}) {
    lines.indices.push_back(lines.VertexCount());
    lines.positions.push_back(end);
    lines.colors.push_back(color);
  }
}

void LineBatch::Draw(const Camera& camera, const Mat4& matrix, Ref<Material> material) const {
  if (!material) material = Material::Shared("sprite");
  Graphics::Draw(camera.GetViewpoint(), DrawItem{.geometry = &lines,
                                                 .matrix = matrix,
                                                 .material = material.Get(),
                                                 .primitive = Primitive::Lines});
}

}  // namespace engine
