/*
 * Provides remapping, grid indexing, component-wise comparisons and rotation on top of scalar
 * helpers. The vector forms of the remapping functions go through ByComponent, which runs the
 * scalar overload on each axis. Grid cells convert to a flat index and back, and
 * TestCoordinateConversions tries both directions on random grids and logs the outcome.
 */
#include "game/foundation/math/extra_math.h"

#include "engine/core/log.h"
#include "engine/math/random.h"

namespace skerwind::ExtraMath {
namespace {

// Ignores its argument. Expanded over More it yields one float for each further vector, and that
// exact signature selects the scalar overload among functions of the same name.
template <class>
using Component = float;

/// Calls the scalar overload of a function once for each component of its arguments.
template <class V, class... More>
V ByComponent(std::type_identity_t<float (*)(float, Component<More>...)> function, V first,
              More... more) {
  for (int i = 0; i < V::length(); ++i) first[i] = function(first[i], more[i]...);
  return first;
}

Vec3Int Truncate(Vec3 v) { return {TruncateToInt(v.x), TruncateToInt(v.y), TruncateToInt(v.z)}; }

bool RandomCoordinateSurvives(Vec3 size) {
  Vec3 coordinate;
  // The minimum keeps a draw that lands on the size itself inside the grid.
  for (int i = 0; i < 3; ++i)
    coordinate[i] = std::min(std::floor(Random::Range(0.0f, size[i])), size[i] - 1);
  const int index = CoordinateToIndex(coordinate, size);
  const Vec3 converted = IndexToCoordinate(index, size);
  // Exact comparison works because both sides hold small whole numbers.
  if (converted == coordinate) return true;
  Log::Info("doesnt work!{} {} {} {}", coordinate, size, index, converted);
  return false;
}

bool RandomIndexSurvives(Vec3 size) {
  const int index = TruncateToInt(Random::Range(0.0f, size.x * size.z * size.y));
  const Vec3 coordinate = IndexToCoordinate(index, size);
  if (CoordinateToIndex(coordinate, size) == index) return true;
  Log::Info("doesnt work! 2{} {} {}", index, size, coordinate);
  return false;
}

}  // namespace

bool Between(Vec3 min, Vec3 max, Vec3 value) {
  return glm::all(glm::lessThanEqual(min, value)) && glm::all(glm::lessThanEqual(value, max));
}

// Every axis must be smaller, so two vectors can each fail to be less than the other.
bool Less(Vec3 value, Vec3 max) { return glm::all(glm::lessThan(value, max)); }

// Cuts each side to a whole number before multiplying: (2.9, 2, 2) gives 8.
int GetVolume(Vec3 size) {
  const Vec3Int cells = Truncate(size);
  return cells.x * cells.y * cells.z;
}

// Takes the largest absolute component, not the sum: (3, -5, 1) gives 5.
int GetManhattanMagnitude(Vec3Int v) {
  return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

float GetManhattanMagnitude(Vec3 v) { return fmax(std::abs(v.x), std::abs(v.y), std::abs(v.z)); }

float GetManhattanMagnitude(Vec2 v) { return std::max(std::abs(v.x), std::abs(v.y)); }

Rect Encapsulate(const Rect& a, const Rect& b) {
  return Rect::FromMinMax(glm::min(a.Min(), b.Min()), glm::max(a.Max(), b.Max()));
}

// An exponent of zero or less gives 1.
int Pow(int value, int exponent) {
  int result = 1;
  for (int i = 0; i < exponent; ++i) result *= value;
  return result;
}

Vec2 RemapValue(Vec2 value, Vec2 in0, Vec2 in1) { return ByComponent(RemapValue, value, in0, in1); }

Vec3 RemapValue(Vec3 value, Vec3 in0, Vec3 in1) { return ByComponent(RemapValue, value, in0, in1); }

Vec2 RemapValue(Vec2 value, Vec2 in0, Vec2 in1, Vec2 out0, Vec2 out1) {
  return ByComponent(RemapValue, value, in0, in1, out0, out1);
}

Vec3 RemapValue(Vec3 value, Vec3 in0, Vec3 in1, Vec3 out0, Vec3 out1) {
  return ByComponent(RemapValue, value, in0, in1, out0, out1);
}

float RemapValueUnclamped(float value, float in0, float in1) {
  return RemapValueUnclamped(value, in0, in1, 0, 1);
}

Vec2 RemapValueUnclamped(Vec2 value, Vec2 in0, Vec2 in1) {
  return ByComponent(RemapValueUnclamped, value, in0, in1);
}

// An empty input range gives `out0` instead of dividing by zero. Mapping 10..20 to 0..100 turns 15
// into 50 and 25 into 150, since nothing is clamped.
float RemapValueUnclamped(float value, float in0, float in1, float out0, float out1) {
  return in0 == in1 ? out0 : (value - in0) * (out1 - out0) / (in1 - in0) + out0;
}

Vec2 RemapValueUnclamped(Vec2 value, Vec2 in0, Vec2 in1, Vec2 out0, Vec2 out1) {
  return ByComponent(RemapValueUnclamped, value, in0, in1, out0, out1);
}

Vec3 RemapValueUnclamped(Vec3 value, Vec3 in0, Vec3 in1, Vec3 out0, Vec3 out1) {
  return ByComponent(RemapValueUnclamped, value, in0, in1, out0, out1);
}

int CoordinateToIndex(Vec3 coordinate, Vec3 size) {
  return CoordinateToIndex(Truncate(coordinate), Truncate(size));
}

// Here x runs fastest, then y, then z. In a grid of (4, 3, 2), index 17 becomes (1, 1, 1), as 1 +
// 1 * 4 + 1 * 12 = 17. The depth is not consulted, so an index past the end gives a z outside the
// grid.
Vec3Int IndexToCoordinate(int index, Vec3Int size) {
  Assert(size.x > 0 && size.y > 0, "A grid needs a width and a height");
  return {index % size.x, index / size.x % size.y, index / size.x / size.y};
}

Vec3 IndexToCoordinate(int index, Vec3 size) {
  return Vec3(IndexToCoordinate(index, FloorToInt(size)));
}

// Ends at the first failure, which the helper has already logged, so the success message means
// that every trial passed.
void TestCoordinateConversions() {
  constexpr int kTrials = 100;
  constexpr int kSizeLimit = 100;
  for (int trial = 0; trial < kTrials; ++trial) {
    Vec3 size;
    for (int i = 0; i < 3; ++i) size[i] = static_cast<float>(Random::Range(1, kSizeLimit));
    if (!RandomCoordinateSurvives(size) || !RandomIndexSurvives(size)) return;
  }
  Log::Info("works!");
}

// Turns x towards y: (1, 0) by 90 degrees gives (0, 1).
Vec2 Rotate2D(Vec2 v, float degrees) {
  const float sine = std::sin(degrees * kDeg2Rad);
  const float cosine = std::cos(degrees * kDeg2Rad);
  return {v.x * cosine - v.y * sine, v.x * sine + v.y * cosine};
}

// Expects unit vectors and returns radians. The sign is negative when the cross product points
// along the reference: from x to y with z as the reference gives minus half pi.
float SignedAngle(Vec3 aNormal, Vec3 bNormal, Vec3 referenceNormal) {
  // Rounding can push the dot product of parallel unit vectors just past 1.
  const float angle = std::acos(Clamp(Dot(aNormal, bNormal), -1.0f, 1.0f));
  return Dot(Cross(aNormal, bNormal), referenceNormal) < 0 ? angle : -angle;
}

}  // namespace skerwind::ExtraMath
