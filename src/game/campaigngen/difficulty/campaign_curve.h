#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/math/vector.h"
#include "game/prelude.h"

namespace skerwind {

/// A range of values that changes over a campaign: pinned pairs for the first levels counted from
/// the start and the last counted from the end, and an interpolation between them through the
/// mid keys. Each list of pinned pairs holds at least one.
class CampaignCurve {
 public:
  REFLECT(CampaignCurve);

  CampaignCurve() = default;
  CampaignCurve(float startMin, float startMax, float endMin, float endMax)
      : startKeys{{startMin, startMax}}, endKeys{{endMin, endMax}} {}

  /// The (min, max) pair of a level; `fraction` is its progress from 0 to 1.
  Vec2 SampleMinMax(int stepsFromStart, int stepsFromEnd, float fraction) const;
  /// Min to max by `interpolator`, clamped to 0..1.
  float Sample(int stepsFromStart, int stepsFromEnd, float fraction, float interpolator) const;

  std::vector<Vec2> startKeys;
  std::vector<Vec3> midKeys;  ///< (min, max, progress), by rising progress.
  std::vector<Vec2> endKeys;
};

/// Three curves and two numbers for a designer to try out; nothing reads them.
class CampaignCurveTest : public Component {
 public:
  REFLECT(CampaignCurveTest, Component);

  CampaignCurve enemies;
  CampaignCurve waveCount;
  CampaignCurve bounty;
  float float0 = 0;
  float float1 = 0;
};

}  // namespace skerwind
