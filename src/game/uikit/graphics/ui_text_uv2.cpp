/*
 * Appends four shifted copies of each quad after the originals, so 40 vertices become 200. It
 * relies on four vertices per quad, in the order top left, top right, bottom right, bottom left.
 */
#include "game/uikit/graphics/ui_text_uv2.h"

namespace skerwind {
namespace {

constexpr Vec2 kShifts[] = {{3, 3}, {-3, 3}, {-3, -3}, {3, -3}};
constexpr Vec2 kCorners[] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
constexpr int kQuad = std::size(kCorners);

}  // namespace

DECLARE(UITextUV2) {}

void UITextUV2::ModifyMesh(VertexList& vertices) {
  // Counted before the loops add vertices, so the copies are never copied themselves.
  const int quads = vertices.VertexCount() / kQuad;
  for (const Vec2& shift : kShifts) {
    for (int quad = 0; quad < quads; ++quad) {
      const int base = vertices.VertexCount();
      for (int corner = 0; corner < kQuad; ++corner) {
        CanvasVertex copy = vertices.vertices[quad * kQuad + corner];
        copy.color.a = 0;
        copy.uv1 = kCorners[corner];
        copy.position += Vec3(shift, 0);
        vertices.AddVertex(copy);
      }
      vertices.AddTriangle(base, base + 1, base + 2);
      vertices.AddTriangle(base + 3, base, base + 2);
    }
  }
}

}  // namespace skerwind
