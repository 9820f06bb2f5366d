/*
 * Packs geometry into interleaved vertices and 32-bit indices, and keeps them in device buffers
 * for drawing. VertexStream gathers one or more geometries in main memory, and Upload copies the
 * result and records its layout in a vertex array. One Draw reads a placement from each vertex;
 * the other sets a single placement for the whole draw. Until an upload the index count is 0, so
 * neither draws anything.
 */
#include "engine/gfx/gpu/gpu_mesh.h"

#include <GLES3/gl3.h>

#include "engine/core/log.h"
#include "engine/gfx/gpu/gpu.h"

namespace engine {
namespace {

using Vertex = VertexStream::Vertex;

/// As the vertex prelude of every shader declares them.
enum Attribute { kPosition, kNormal, kTangent, kColor, kUv0, kTint = 8, kPlacement };
// Each column takes a location of its own, so the matrix fills locations 9 to 12, after the tint
// at 8.
constexpr int kPlacementColumns = 4;

template <class T>
T ValueAt(const std::vector<T>& channel, size_t index, T blank) {
  // A missing channel gives the blank value, while one that is present but too short throws from
  // at.
  return channel.empty() ? blank : channel.at(index);
}

void Describe(int attribute, int count, GLenum type, size_t stride, size_t offset) {
  glEnableVertexAttribArray(attribute);
  // Takes the buffer now bound to GL_ARRAY_BUFFER as its source. Bytes are scaled so that 255
  // reads as 1.
  glVertexAttribPointer(attribute, count, type, type == GL_UNSIGNED_BYTE, stride,
                        reinterpret_cast<void*>(offset));
}

template <class T>
void Fill(GLenum kind, GLuint buffer, const std::vector<T>& values) {
  glBindBuffer(kind, buffer);
  glBufferData(kind, values.size() * sizeof(T), values.data(), GL_DYNAMIC_DRAW);
}

void DescribeVertices() {
  Describe(kPosition, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, position));
  Describe(kNormal, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, normal));
  Describe(kTangent, 4, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, tangent));
  Describe(kColor, 4, GL_UNSIGNED_BYTE, sizeof(Vertex), offsetof(Vertex, color));
  for (int set = 0; set < kUvSetCount; ++set) {
    Describe(kUv0 + set, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, uvs) + set * sizeof(Vec2));
  }
}

void DescribePlacements() {
  Describe(kTint, 4, GL_UNSIGNED_BYTE, sizeof(Placement), offsetof(Placement, tint));
  for (int column = 0; column < kPlacementColumns; ++column) {
    Describe(kPlacement + column, 3, GL_FLOAT, sizeof(Placement),
             offsetof(Placement, matrix) + column * sizeof(Vec3));
  }
}

}  // namespace

void VertexStream::Clear() {
  vertices.clear();
  placements.clear();
  indices.clear();
}

void VertexStream::Add(const Geometry& geometry) {
  const size_t start = vertices.size(), count = geometry.positions.size();
  for (size_t i = 0; i < count; ++i) {
    Vertex& vertex = vertices.emplace_back();
    vertex.position = geometry.positions[i];
    vertex.normal = ValueAt(geometry.normals, i, Vec3(0));
    vertex.tangent = ValueAt(geometry.tangents, i, Vec4(0));
    vertex.color = ValueAt(geometry.colors, i, Color32(kWhite));
    for (int set = 0; set < kUvSetCount; ++set) {
      vertex.uvs[set] = ValueAt(geometry.uvs[set], i, Vec2(0));
    }
  }
  for (int index : geometry.indices) {
    // A negative index turns into a huge size_t and fails here too.
    if (size_t(index) >= count) Fail("Index {} is beyond {} vertices", index, count);
    // Moved past the vertices already held: after 100 of them, index 2 becomes 102.
    indices.push_back(start + index);
  }
}

void VertexStream::Add(const Geometry& geometry, const Placement& placement) {
  Add(geometry);
  // Fills only the entries that are missing, so earlier vertices keep their own placement.
  placements.resize(vertices.size(), placement);
}

GpuMesh::GpuMesh() {
  glGenVertexArrays(1, &layout);
  glGenBuffers(kBufferCount, buffers);
}

GpuMesh::~GpuMesh() {
  if (!Gpu::IsAttached()) return;
  glDeleteVertexArrays(1, &layout);
  glDeleteBuffers(kBufferCount, buffers);
}

void GpuMesh::Upload(const VertexStream& stream) {
  // Bound first, because the vertex array records the attribute sources and the index buffer bound
  // after it.
  glBindVertexArray(layout);
  Fill(GL_ARRAY_BUFFER, buffers[kVertices], stream.vertices);
  DescribeVertices();
  if (!stream.placements.empty()) {
    Fill(GL_ARRAY_BUFFER, buffers[kPlacements], stream.placements);
    DescribePlacements();
  }
  Fill(GL_ELEMENT_ARRAY_BUFFER, buffers[kIndices], stream.indices);
  indexCount = static_cast<int>(stream.indices.size());
}

void GpuMesh::Draw(Primitive primitive) const {
  glBindVertexArray(layout);
  glDrawElements(primitive == Primitive::Lines ? GL_LINES : GL_TRIANGLES, indexCount,
                 GL_UNSIGNED_INT, nullptr);
}

int GpuMesh::Draw(const Placement& placement, int first, int count) const {
  const Color tint = placement.tint;
  // These constants reach the shader only where no array is enabled for the attribute.
  glVertexAttrib4f(kTint, tint.r, tint.g, tint.b, tint.a);
  for (int column = 0; column < kPlacementColumns; ++column) {
    glVertexAttrib3fv(kPlacement + column, &placement.matrix[column].x);
  }
  // With 300 indices, a first of 240 and a count of 100 draw 60; a first of 400 becomes 300 and
  // draws none.
  first = std::clamp(first, 0, indexCount);
  count = count < 0 ? indexCount - first : std::min(count, indexCount - first);
  if (count == 0) return 0;
  glBindVertexArray(layout);
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
  return count;
}

}  // namespace engine
