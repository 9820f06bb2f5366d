/*
 * Computes gradient noise by hashing each corner of the cell around a point to a slope, then
 * blending the four slopes' heights at that point.
 */
#include "engine/math/noise.h"

#include "engine/math/hash.h"

namespace engine {
namespace {

// All of length root 2, which makes the noise span exactly -1..1 before it is rescaled.
constexpr float kRoot2 = 1.41421356f;
constexpr Vec2 kSlopes[] = {{1, 1},      {-1, 1},      {1, -1},     {-1, -1},
                            {kRoot2, 0}, {-kRoot2, 0}, {0, kRoot2}, {0, -kRoot2}};

// Flat at 0 and 1, so neighbouring cells join without a crease.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float PerlinNoise(float x, float y) {
  const Vec2 point(x, y);
  const Vec2Int cell = FloorToInt(point);
  const Vec2 within = point - glm::floor(point);
  const auto fromCorner = [&](Vec2Int corner) {
    // The height is 0 at the corner itself, which gives 0.5 at whole coordinates.
    return Dot(kSlopes[Hash(cell + corner) % std::size(kSlopes)], within - Vec2(corner));
  };
  const float across = Fade(within.x);
  const float low = Lerp(fromCorner({0, 0}), fromCorner({1, 0}), across);
  const float high = Lerp(fromCorner({0, 1}), fromCorner({1, 1}), across);
  return Clamp01(0.5f + 0.5f * Lerp(low, high, Fade(within.y)));
}

}  // namespace engine
