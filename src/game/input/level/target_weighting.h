/*
 * Chooses the best target for a stick direction by weighing each candidate and keeping the highest
 * score. Both weighters share the kOutOfReach mark and the same search, and differ in which
 * coordinates they compare. The direction passed in should have unit length, since its dot product
 * is tested against the cosine of maxAngle.
 */
#pragma once

#include <limits>
#include <span>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "game/prelude.h"

namespace skerwind {

/// Picks what a pad's stick aims at from a place on the ground, seen from above: candidates in the
/// stick's direction and near at hand score best.
class TopDownWeighter {
 public:
  // For an offset of 3 by 4, Euclidean gives 5 and Chebyshev 4, the larger axis. The choice
  // affects both the limits and the score.
  enum class DistanceType { Euclidean, Chebyshev };
  // The lowest finite float. The searches compare with a strict `>`, so a candidate with this
  // weight is never chosen.
  static constexpr float kOutOfReach = -std::numeric_limits<float>::max();

  TopDownWeighter(float maxAngle, float maxDistance)
      : maxAngle(maxAngle), maxDistance(maxDistance) {}

  // Not const, because the first call works out `minDot`.
  float GetWeight(Vec3 startPos, Vec3 candidatePos, Vec3 testNormal);
  float GetDistance(Vec3 displacement) const;

  /// The first of the best, or none when all are out of reach.
  template <class T>
  Ref<T> GetHighestWeighted(Vec3 startPos, std::span<const Ref<T>> candidates, Vec3 testNormal,
                            float& bestWeight) {
    // Set before the loop, so the caller reads kOutOfReach when nothing is returned. Null
    // candidates are skipped.
    bestWeight = kOutOfReach;
    Ref<T> best;
    for (const Ref<T>& candidate : candidates) {
      if (!candidate) continue;
      const float weight = GetWeight(startPos, candidate->transform->Position(), testNormal);
      if (weight > bestWeight) {
        bestWeight = weight;
        best = candidate;
      }
    }
    return best;
  }
  template <class T>
  Ref<T> GetHighestWeighted(Vec3 startPos, std::span<const Ref<T>> candidates, Vec3 testNormal) {
    float bestWeight;
    return GetHighestWeighted(startPos, candidates, testNormal, bestWeight);
  }

  float maxAngle;
  // A value above 1 means not yet worked out, as no cosine gets there. The first weighing fills it
  // from maxAngle, 60 degrees giving 0.5; after that, changing maxAngle alone has no effect.
  float minDot = std::numeric_limits<float>::max();
  float minDistance = 0;
  float maxDistance;
  DistanceType distanceType = DistanceType::Euclidean;
};

/// The same for positions on the screen.
class ScreenSpaceWeighter {
 public:
  ScreenSpaceWeighter(float maxAngle, float maxDistance)
      : maxAngle(maxAngle), maxDistance(maxDistance) {}

  float GetWeight(Vec2 currentPos, Vec2 candidatePos, Vec2 stickInputNormal);

  template <class T>
  Ref<T> GetHighestWeighted(Vec3 startPos, std::span<const Ref<T>> candidates, Vec3 testNormal,
                            float& bestWeight) {
    bestWeight = TopDownWeighter::kOutOfReach;
    Ref<T> best;
    for (const Ref<T>& candidate : candidates) {
      if (!candidate) continue;
      // Takes x and y as they are and drops z, with no projection, so the transforms and
      // `startPos` must already share one screen space.
      const Vec3 p = candidate->transform->Position();
      const float weight =
          GetWeight({startPos.x, startPos.y}, {p.x, p.y}, {testNormal.x, testNormal.y});
      if (weight > bestWeight) {
        bestWeight = weight;
        best = candidate;
      }
    }
    return best;
  }
  template <class T>
  Ref<T> GetHighestWeighted(Vec3 startPos, std::span<const Ref<T>> candidates, Vec3 testNormal) {
    float bestWeight;
    return GetHighestWeighted(startPos, candidates, testNormal, bestWeight);
  }

  float maxAngle;
  float minDot = std::numeric_limits<float>::max();
  float maxDistance;
};

}  // namespace skerwind
