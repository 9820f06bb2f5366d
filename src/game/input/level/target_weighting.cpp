/*
 * Scores a candidate by how well it lies in the stick's direction, divided by its distance.
 * Candidates outside the angle or the distance limits get kOutOfReach instead. One weighter works
 * on the ground plane, the other on screen positions.
 */
#include "game/input/level/target_weighting.h"

#include <fmt/format.h>
#include <cmath>
#include <stdexcept>

#include "engine/math/scalar.h"

namespace skerwind {
namespace {

float MinDotOf(float maxAngle) { return std::cos(maxAngle * kPi / 180); }

}  // namespace

float TopDownWeighter::GetWeight(Vec3 startPos, Vec3 candidatePos, Vec3 testNormal) {
  if (minDot > 1) minDot = MinDotOf(maxAngle);
  Vec3 offset = candidatePos - startPos;
  // Height is ignored: (3, 7, 4) counts as length 5. Against a stick of (0, 0, 1) the dot is 0.8,
  // and the Euclidean weight 0.8 / 5 = 0.16 if the limits allow it.
  offset.y = 0;
  const float length = Length(offset);
  const Vec3 direction = length > 0 ? offset / length : Vec3(0);
  const float dot = Dot(direction, testNormal);
  const float distance = GetDistance(offset);
  if (dot < minDot || distance > maxDistance || distance < minDistance) return kOutOfReach;
  return dot / distance;
}

float TopDownWeighter::GetDistance(Vec3 displacement) const {
  switch (distanceType) {
    case DistanceType::Euclidean:
      return Length(Vec2(displacement.x, displacement.z));
    case DistanceType::Chebyshev:
      return std::max(std::abs(displacement.x), std::abs(displacement.z));
  }
  throw std::logic_error(fmt::format("Unhandled Distance Type {}", static_cast<int>(distanceType)));
}

float ScreenSpaceWeighter::GetWeight(Vec2 currentPos, Vec2 candidatePos, Vec2 stickInputNormal) {
  if (minDot > 1) minDot = MinDotOf(maxAngle);
  const Vec2 offset = candidatePos - currentPos;
  const float distance = Length(offset);
  const Vec2 direction = distance > 0 ? offset / distance : Vec2(0);
  const float dot = Dot(direction, stickInputNormal);
  // The lower bound keeps the division below away from zero.
  if (dot < minDot || distance < 0.001f || distance > maxDistance) {
    return TopDownWeighter::kOutOfReach;
  }
  return dot / distance;
}

}  // namespace skerwind
