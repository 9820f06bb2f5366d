/*
 * Makes and reads curves over time, by searching a list of points sorted by time.
 */
#include "bake/sound/contour.h"

#include <algorithm>
#include <cmath>

namespace bake {

// Points lie half to one and a half periods apart, 0.25 to 0.75 seconds at a rate of 2, until one
// reaches `seconds`. The rate must be above zero, or the loop would not advance properly.
Contour Contour::Wandering(float rate, float seconds, Dice& dice) {
  Contour contour;
  for (float time = 0; contour.points.empty() || contour.points.back().first < seconds;
       time += dice.Between(0.5f, 1.5f) / rate) {
    contour.points.emplace_back(time, dice.Signed());
  }
  return contour;
}

float Contour::At(float seconds) const {
  const auto next = std::ranges::upper_bound(points, seconds, {}, &std::pair<float, float>::first);
  if (next == points.begin()) return next->second;
  if (next == points.end()) return points.back().second;
  // `next` is strictly later than `seconds` and this point is not, so the division below is never
  // by zero.
  const auto [start, value] = *std::prev(next);
  const float along = (seconds - start) / (next->first - start);
  return value + (next->second - value) * along * along * (3 - 2 * along);
}

}  // namespace bake
