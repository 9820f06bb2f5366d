#include "engine/canvas/graphics/vertex_list.h"

#include "engine/core/log.h"
#include "engine/gfx/geometry.h"

namespace engine {
namespace {

constexpr int kQuadIndices[] = {0, 1, 2, 2, 3, 0};

CanvasVertex PlainVertex(Vec3 position, Color32 color, Vec2 uv) {
  return {.position = position, .normal = kForward, .color = color, .uv0 = uv};
}

}  // namespace

void VertexList::Clear() {
  vertices.clear();
  indices.clear();
}

void VertexList::AddVertex(Vec3 position, Color32 color, Vec2 uv) {
  AddVertex(PlainVertex(position, color, uv));
}

void VertexList::AddQuad(std::span<const CanvasVertex, 4> corners) {
  AddStream(corners, kQuadIndices);
}

void VertexList::AddQuad(const Rect& area, Color32 color, const Rect& uv) {
  const CanvasVertex corners[] = {
      PlainVertex({area.XMin(), area.YMax(), 0}, color, {uv.XMin(), uv.YMax()}),
      PlainVertex({area.Max(), 0}, color, uv.Max()),
      PlainVertex({area.XMax(), area.YMin(), 0}, color, {uv.XMax(), uv.YMin()}),
      PlainVertex({area.Min(), 0}, color, uv.Min())};
  AddQuad(corners);
}

void VertexList::AddStream(std::span<const CanvasVertex> newVertices,
                           std::span<const int> newIndices) {
  for (const int index : newIndices) indices.push_back(VertexCount() + index);
  vertices.insert(vertices.end(), newVertices.begin(), newVertices.end());
}

void VertexList::CopyTo(Geometry& geometry) const {
  const auto isVertex = [this](int index) { return index >= 0 && index < VertexCount(); };
  Assert(indices.size() % 3 == 0 && std::ranges::all_of(indices, isVertex), "Broken triangles");
  geometry.Clear();
  geometry.indices = indices;
  for (const CanvasVertex& vertex : vertices) {
    geometry.positions.push_back(vertex.position);
    geometry.normals.push_back(vertex.normal);
    geometry.tangents.push_back(vertex.tangent);
    geometry.colors.push_back(vertex.color);
    geometry.uvs[0].push_back(vertex.uv0);
    geometry.uvs[1].push_back(vertex.uv1);
    geometry.uvs[2].push_back(vertex.uv2);
    geometry.uvs[3].push_back(vertex.uv3);
  }
}

}  // namespace engine
