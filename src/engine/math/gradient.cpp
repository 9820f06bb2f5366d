/*
 * Evaluates a gradient by running the same blend over the colour keys and the alpha keys, then
 * replacing the blended colour's alpha.
 */
#include "engine/math/gradient.h"

#include <algorithm>

namespace engine {
namespace {

template <class Key, class Value>
Value Blend(const std::vector<Key>& keys, Value Key::* value, float time) {
  if (keys.empty()) return Key{}.*value;
  const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
  // Past these two checks `next` has a key before it, so stepping back is valid.
  if (next == keys.begin()) return keys.front().*value;
  if (next == keys.end()) return keys.back().*value;
  const Key& from = *(next - 1);
  return Lerp(from.*value, (*next).*value, InverseLerp(from.time, next->time, time));
}

}  // namespace

Color Gradient::Evaluate(float time) const {
  return Blend(colorKeys, &ColorKey::color, time)
      .WithAlpha(Blend(alphaKeys, &AlphaKey::alpha, time));
}

}  // namespace engine
