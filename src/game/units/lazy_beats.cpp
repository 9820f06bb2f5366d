#include "game/units/lazy_beats.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/math/random.h"

namespace skerwind {

LazyBeats::LazyBeats(float range) : offset(Random::Value() * range) {}

bool LazyBeats::GetBeat(float period) const {
  const float dt = Time::Delta();
  if (dt <= 0) return false;
  const float now = Time::Now();
  const double t = static_cast<double>(now) + offset;
  const double before = Previous(now, dt) + offset;
  return std::floor(t / period) != std::floor(before / period);
}

double LazyBeats::Previous(float now, float dt) const {
  if (now == seenNow) return previous;
  // The clock reads in single precision: once it is large, its reading less the frame's length
  // misses the last frame's reading by a rounding, and a boundary that falls between the two was
  // crossed by neither frame. A unit whose phase put every boundary there never had that beat.
  // When the last reading is the one a frame ago, the frame runs from it.
  const double expected = static_cast<double>(now) - dt;
  const double tolerance = std::max(1e-6, std::abs(static_cast<double>(now)) * 1e-6);
  previous = std::abs(expected - seenNow) <= tolerance ? seenNow : expected;
  seenNow = now;
  return previous;
}

}  // namespace skerwind
