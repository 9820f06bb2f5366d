#include "game/units/lazy_beats.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/math/random.h"

namespace skerwind {

LazyBeats::LazyBeats(int resolution)
    : phase(static_cast<float>(Random::Range(0, resolution)) / static_cast<float>(resolution)) {}

bool LazyBeats::Beat(float hertz, Last& last) const {
  const int frame = Time::Frame();
  if (last.frame == frame) return last.value;
  const auto period = static_cast<long>(std::floor(Time::Now() * hertz + phase));
  last.value = period != last.period;
  last.period = period;
  last.frame = frame;
  return last.value;
}

}  // namespace skerwind
