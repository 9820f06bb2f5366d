/*
 * Joins placed geometries into one set of arrays, either by growing them (`Append`) or by writing
 * into a range that is already there (`PlaceAt`). Both must give the same values, so they share
 * the turning of normals and tangents and use the same blanks. An optional channel is empty while
 * unused, and the padding here keeps the others level with the positions.
 */
#include "engine/gfx/geometry.h"

#include <algorithm>

namespace engine {
namespace {

template <class T>
void AppendChannel(std::vector<T>& channel, size_t start, const std::vector<T>& added, T blank) {
  // Leaves a channel in use too short for now; the `Resize` that ends `Append` pads it.
  if (added.empty()) return;
  // Pads for the vertices that came before: adding 3 coloured vertices to 4 without colours gives
  // 4 whites, then the 3 colours.
  channel.resize(start, blank);
  channel.insert(channel.end(), added.begin(), added.end());
}

/// The cofactors, which turn normals even when the matrix has no inverse.
glm::mat3 NormalMatrix(const Mat4& matrix) {
  const Vec3 x(matrix[0]), y(matrix[1]), z(matrix[2]);
  // Cofactors carry the determinant's sign, which would turn normals inside out under a mirroring
  // matrix. Scaling x by -1 gives (1, -1, -1) on the diagonal, and the sign makes that (-1, 1, 1).
  return glm::mat3(Cross(y, z), Cross(z, x), Cross(x, y)) * Sign(Dot(x, Cross(y, z)));
}

Vec3 Turn(const glm::mat3& matrix, Vec3 direction) {
  const Vec3 turned = matrix * direction;
  // A direction that the matrix flattens to nothing is kept as it was, which also avoids dividing
  // by a zero length.
  return turned == kZero ? direction : turned * (Length(direction) / Length(turned));
}

/// `added` as `AppendChannel` and the closing `Resize` leave it at `at`, for `count` vertices.
template <class T, class Change>
void PlaceChannel(std::vector<T>& channel, size_t at, size_t count, const std::vector<T>& added,
                  T blank, Change change) {
  if (channel.empty()) return;
  const size_t given = added.empty() ? 0 : std::min(count, added.size());
  for (size_t i = 0; i < given; ++i) channel[at + i] = change(added[i]);
  // The range may hold older values, so whatever `added` does not cover is overwritten with the
  // blank.
  std::fill(channel.begin() + static_cast<std::ptrdiff_t>(at + given),
            channel.begin() + static_cast<std::ptrdiff_t>(at + count), blank);
}

}  // namespace

void Geometry::Clear() {
  Resize(0);
  indices.clear();
}

void Geometry::Resize(int vertexCount) {
  positions.resize(vertexCount);
  ForEachChannel([&](auto& channel, auto blank) {
    // An empty channel must stay empty, since a length would mark it as in use.
    if (!channel.empty()) channel.resize(vertexCount, blank);
  });
}

void Geometry::Append(const Geometry& other, const Mat4& matrix) {
  // Taken before the positions grow, as it offsets the new indices and marks where each channel's
  // new part begins. `other` must not be this geometry, whose lists grow while `other` is read.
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
  // Only the added normals are turned: if `other` has none, the list ends at or before `start` and
  // the loop does nothing.
  for (size_t i = start; i < normals.size(); ++i) normals[i] = Turn(normalMatrix, normals[i]);
  for (size_t i = start; i < tangents.size(); ++i) {
    tangents[i] = Vec4(Turn(tangentMatrix, Vec3(tangents[i])), tangents[i].w);
  }
  Resize(VertexCount());
}

void Geometry::PlaceAt(const Geometry& other, const Mat4& matrix, size_t vertex, size_t index) {
  const size_t count = other.positions.size();
  for (size_t i = 0; i < count; ++i)
    positions[vertex + i] = MultiplyPoint(matrix, other.positions[i]);
  for (size_t i = 0; i < other.indices.size(); ++i) {
    indices[index + i] = other.indices[i] + static_cast<int>(vertex);
  }
  const glm::mat3 normalMatrix = NormalMatrix(matrix), tangentMatrix(matrix);
  PlaceChannel(normals, vertex, count, other.normals, Vec3(0),
               [&](Vec3 normal) { return Turn(normalMatrix, normal); });
  PlaceChannel(tangents, vertex, count, other.tangents, Vec4(0),
               [&](Vec4 tangent) { return Vec4(Turn(tangentMatrix, Vec3(tangent)), tangent.w); });
  const auto same = [](const auto& value) { return value; };
  PlaceChannel(colors, vertex, count, other.colors, Color32(kWhite), same);
  for (int set = 0; set < kUvSetCount; ++set)
    PlaceChannel(uvs[set], vertex, count, other.uvs[set], Vec2(0), same);
}

}  // namespace engine
