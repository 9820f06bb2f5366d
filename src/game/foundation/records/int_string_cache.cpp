/*
 * Makes the text of a number at the first request and answers later ones from a map. The two
 * shared caches are built, with their common range, when first asked for, and grow like any other.
 */
#include "game/foundation/records/int_string_cache.h"

#include "engine/core/compose.h"

namespace skerwind {

IntStringCache::IntStringCache(int initMin, int initMax, std::string format)
    : format(std::move(format)) {
  AddRange(initMin, initMax);
}

IntStringCache& IntStringCache::Clean() {
  constexpr int kLargestCommonCount = 31;
  static IntStringCache clean(0, kLargestCommonCount);
  return clean;
}

IntStringCache& IntStringCache::Percent() {
  static IntStringCache percent(0, 100, "{0}%");
  return percent;
}

const std::string& IntStringCache::Get(int value) {
  if (const auto known = cache.find(value); known != cache.end()) return known->second;
  std::string text = format.empty() ? std::to_string(value) : Compose(format, value);
  // References into an `unordered_map` survive its growth, so texts given out earlier stay valid.
  return cache[value] = std::move(text);
}

void IntStringCache::AddRange(int min, int max) {
  // The wider counter lets the loop end even when `max` is the largest `int`.
  for (int64_t value = min; value <= max; ++value) Get(static_cast<int>(value));
}

}  // namespace skerwind
