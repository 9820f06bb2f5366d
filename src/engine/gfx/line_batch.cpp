/*
 * Collects line ends in one geometry and hands it to `Graphics::Draw` as a list of lines.
 */
#include "engine/gfx/line_batch.h"

#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"

namespace engine {

void LineBatch::Add(Vec3 from, Vec3 to, Color color) {
  for (const Vec3& end : {from, to}) {
    // Read before the position goes in, the count is the new vertex's number: the first line gets
    // 0 and 1, the second 2 and 3.
    lines.indices.push_back(lines.VertexCount());
    lines.positions.push_back(end);
    lines.colors.push_back(color);
  }
}

void LineBatch::Append(const LineBatch& other) {
  const Geometry& more = other.lines;
  for (size_t i = 0; i + 1 < more.indices.size(); i += 2) {
    const uint32_t from = more.indices[i], to = more.indices[i + 1];
    // `Add` numbers the ends anew for this batch; one colour serves both, as `Add` stored it
    // twice.
    Add(more.positions[from], more.positions[to], more.colors[to]);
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
