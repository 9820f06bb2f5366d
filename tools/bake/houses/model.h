#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace houses {

struct V3 {
  float x = 0, y = 0, z = 0;
};

inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }

/// A flat-shaded mesh with a colour on every vertex, as the house shader draws it. Each face has
/// vertices of its own, so that its normal and colour are its own.
class Model {
 public:
  /// A face of three or more corners, wound clockwise as seen from outside.
  void Face(const std::vector<V3>& corners, std::uint32_t color);
  /// A box from `min` to `max`, without its bottom.
  void Box(V3 min, V3 max, std::uint32_t color, std::uint32_t top);
  /// A box turned about the vertical through its centre by `degrees`.
  void TurnedBox(V3 center, V3 half, float degrees, std::uint32_t color);
  /// What a roof is laid with: thatch is thick and combed down the slope, in soft courses;
  /// boards are thin and laid in courses a shade apart.
  enum class Cover { Thatch, Boards };
  /// A roof whose ridge runs along x at `ridge` high, from eaves at `eave` high and `halfDepth`
  /// out from the ridge, over `halfWidth` either side of `center`; its gables close it in `gable`.
  void GableRoof(V3 center, float halfWidth, float halfDepth, float eave, float ridge,
                 std::uint32_t roof, std::uint32_t under, std::uint32_t gable, float gableInset,
                 Cover cover);
  /// A four-sided spire over a square of `half` at `base` high, to a point at `top`.
  void Spire(V3 center, float half, float base, float top, std::uint32_t color);

  /// Grows the whole model by `factor` about `center`.
  void Scale(float factor, V3 center);

  /// The mesh as a data asset of the given name.
  std::string Text(const std::string& name) const;

 private:
  std::vector<V3> positions, normals;
  std::vector<std::uint32_t> colors;
  std::vector<int> indices;
};

}  // namespace houses
