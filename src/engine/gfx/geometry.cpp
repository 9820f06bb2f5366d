#include "engine/gfx/geometry.h"

namespace engine {
namespace {

template <class T>
void AppendChannel(std::vector<T>& channel, size_t start, const std::vector<T>& added, T blank) {
  if (added.empty()) return;
  channel.resize(start, blank);
  channel.insert(channel.end(), added.begin(), added.end());
}

/// The cofactors, which turn normals even when the matrix has no inverse.
glm::mat3 NormalMatrix(const Mat4& matrix) {
  const Vec3 x(matrix[0]), y(matrix[1]), z(matrix[2]);
  return glm::mat3(Cross(y, z), Cross(z, x), Cross(x, y)) * Sign(Dot(x, Cross(y, z)));
}

Vec3 Turn(const glm::mat3& matrix, Vec3 direction) {
  const Vec3 turned = matrix * direction;
  return turned == kZero ? direction : turned * (Length(direction) / Length(turned));
}

}  // namespace

void Geometry::Clear() {
  Resize(0);
  indices.clear();
}

void Geometry::Resize(int vertexCount) {
  positions.resize(vertexCount);
  ForEachChannel([&](auto& channel, auto blank) {
    if (!channel.empty()) channel.resize(vertexCount, blank);
  });
}

void Geometry::Append(const Geometry& other, const Mat4& matrix) {
  const size_t start = positions.size();
  for (Vec3 position : other.positions) positions.push_back(MultiplyPoint(matrix, position));
  for (int index : other.indices) indices.push_back(index + static_cast<int>(start));
  AppendChannel(normals, start, other.normals, Vec3(0));
  AppendChannel(tangents, start, other.tangents, Vec4(0));
  AppendChannel(colors, start, other.colors, Color32(kWhite));
  for (int set = 0; set < kUvSetCount; ++set) {
    AppendChannel(uvs[set], start, other.uvs[set], Vec2(0));
  }

  const glm::mat3 normalMatrix = NormalMatrix(matrix), tangentMatrix(matrix);
  for (size_t i = start; i < normals.size(); ++i) normals[i] = Turn(normalMatrix, normals[i]);
  for (size_t i = start; i < tangents.size(); ++i) {
    tangents[i] = Vec4(Turn(tangentMatrix, Vec3(tangents[i])), tangents[i].w);
  }
  Resize(VertexCount());
}

}  // namespace engine
