/*
 * Looks up how a range of values changes along a campaign. A level near either end gets its pinned
 * pair, the start's if both apply; a level between them is blended from the nearest keys on either
 * side of its progress. `Sample` then picks one number from the pair.
 */
#include "game/campaigngen/difficulty/campaign_curve.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/foundation/math/extra_math.h"

namespace skerwind {

DECLARE(CampaignCurve) { FIELDS(startKeys, midKeys, endKeys); }
DECLARE(CampaignCurveTest) { FIELDS(enemies, waveCount, bounty, float0, float1); }

Vec2 CampaignCurve::SampleMinMax(int stepsFromStart, int stepsFromEnd, float fraction) const {
  if (startKeys.empty() || endKeys.empty()) Fail("A campaign curve needs a start and an end key");
  if (stepsFromStart >= 0 && stepsFromStart < std::ssize(startKeys)) {
    return startKeys[stepsFromStart];
  }
  if (stepsFromEnd >= 0 && stepsFromEnd < std::ssize(endKeys)) return endKeys[stepsFromEnd];
  const float total = static_cast<float>(stepsFromStart + stepsFromEnd);
  const float firstMid = midKeys.empty() ? 1 : midKeys.front().z;
  const float lastMid = midKeys.empty() ? 0 : midKeys.back().z;
  // The last start pin sits at its own progress, but not past the first mid key: with 3 start keys
  // and 20 steps in all it lies at 2 / 20 = 0.1.
  Vec3 lower(startKeys.back(), std::min((startKeys.size() - 1) / total, firstMid));
  Vec3 upper(endKeys.back(), std::max(1 - (endKeys.size() - 1) / total, lastMid));
  for (const Vec3& key : midKeys) {
    if (key.z > fraction) {
      upper = key;
      break;
    }
    lower = key;
  }
  // Two keys at the same progress leave no span to remap over.
  const float t = lower.z == upper.z ? 0 : ExtraMath::RemapValue(fraction, lower.z, upper.z);
  const Vec2 low(lower.x, lower.y);
  const Vec2 high(upper.x, upper.y);
  return low + (high - low) * t;
}

float CampaignCurve::Sample(int stepsFromStart, int stepsFromEnd, float fraction,
                            float interpolator) const {
  const Vec2 pair = SampleMinMax(stepsFromStart, stepsFromEnd, fraction);
  return pair.x + (pair.y - pair.x) * std::clamp(interpolator, 0.0f, 1.0f);
}

}  // namespace skerwind
