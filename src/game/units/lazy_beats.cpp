#include "game/units/lazy_beats.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/math/random.h"

namespace skerwind {

LazyBeats::LazyBeats(float range) : offset(Random::Value() * range) {}

bool LazyBeats::GetBeat(float period) const {
  const float dt = Time::Delta();
  if (dt <= 0) return false;
  const double t = static_cast<double>(Time::Now()) + offset;
  return std::floor(t / period) != std::floor((t - dt) / period);
}

}  // namespace skerwind
