/*
 * Turns one frontier depth into a ribbon mesh along the sampled lines that LineFrontier holds. The
 * depth picks two neighbouring rows, their samples are blended, and each blended sample is widened
 * to both sides into a pair of vertices. The rows must be built before a mesh is filled; until
 * then nothing is drawn.
 */
#include "game/campaigngen/map/line_frontier_graphic.h"

#include <cmath>

#include "engine/gfx/sprite.h"
#include "game/campaigngen/map/line_frontier.h"
#include "game/render/sprites/sprite_bounds.h"

namespace skerwind {

DECLARE(LineFrontierGraphic) {
  FIELDS(_frontierDepth, _width, _pixelWidth, spriteRange, sprite, lineFrontier);
}

LineFrontierGraphic& LineFrontierGraphic::Set(Ref<LineFrontier> lines, float depth) {
  lineFrontier = lines;
  _frontierDepth = depth;
  // The fields are written directly here, not through ChangeVertices, so the mesh has to be marked
  // stale by hand.
  SetVerticesDirty();
  return *this;
}

Ref<Texture> LineFrontierGraphic::MainTexture() const {
  return sprite ? sprite->GetTexture() : Ref<Texture>();
}

void LineFrontierGraphic::UpdateMaterial() {
  Graphic::UpdateMaterial();
  // FillMesh writes plain white into its vertices, so the line's colour travels through the
  // renderer instead.
  renderer.color = GetColor();
}

void LineFrontierGraphic::FillMesh(VertexList& vertices) {
  if (!lineFrontier || lineFrontier->points.empty()) return;
  const LineFrontier& lines = *lineFrontier;
  const Rect uv = sprite ? SpriteBounds::GetUVRect(*sprite) : Rect(0, 0, 1, 1);
  // Beyond the rows there is no line to draw, so the outermost stands for it.
  const float h =
      std::clamp(_frontierDepth + LineFrontier::padding, 0.0f, static_cast<float>(lines.sizeX - 1));
  // Depth 2.25 with padding 4 gives h = 6.25: three quarters of row 6 and one quarter of row 7. At
  // a whole depth both rows coincide and f is 0.
  const int r0 = static_cast<int>(std::floor(h));
  const int r1 = static_cast<int>(std::ceil(h));
  const float f = h - static_cast<float>(r0);
  const float half = _width / 2;
  const int base = vertices.VertexCount();
  for (int c = 0; c < lines.sizeY; ++c) {
    const LineFrontier::Point p = lines.At(r0, c) * (1 - f) + lines.At(r1, c) * f;
    // The texture runs back and forth, so successive runs meet without a jump: with spriteRange 4,
    // u is XMax at sample 0, XMin at 4 and XMax again at 8.
    const float u =
        spriteRange >= 1
            ? Lerp(
                  uv.XMin(), uv.XMax(),
                  std::abs(
                      std::fmod(static_cast<float>(c) / static_cast<float>(spriteRange), 2.0f) - 1))
            : (uv.XMin() + uv.XMax()) / 2;
    const Vec2 n = p.tangent();
    CanvasVertex vertex;
    vertex.normal = Vec3(0, 0, 1);
    vertex.color = Color32(255, 255, 255, 255);
    vertex.uv1 = Vec2(0, _pixelWidth - 1);
    vertex.uv2 = Vec2(-1, -1);
    vertex.position = Vec3(p.pos - n * half, 0);
    vertex.uv0 = Vec2(u, uv.YMin());
    vertices.AddVertex(vertex);
    vertex.position = Vec3(p.pos + n * half, 0);
    vertex.uv0 = Vec2(u, uv.YMax());
    vertices.AddVertex(vertex);
  }
  for (int c = 0; c + 1 < lines.sizeY; ++c) {
    // Each sample added two vertices, so sample c starts at base + 2c, after whatever the list
    // already held.
    const int a = base + 2 * c;
    const int b = a + 1;
    vertices.AddTriangle(a, b + 2, b);
    vertices.AddTriangle(b + 2, a, a + 2);
  }
}

}  // namespace skerwind
