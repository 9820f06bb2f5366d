#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <ranges>

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "game/foundation/debug/scoped_profiler.h"
#include "game/prelude.h"

/// Shorthands on vectors, arrays and maps. All draws come from the global random stream.
namespace skerwind {
inline namespace ArrayExtensions {

template <class List>
using ElementOf = std::ranges::range_value_t<List>;

template <class List>
bool IsValidIndex(const List& list, int index) {
  return index >= 0 && index < std::ssize(list);
}

/// The first index of `element`.
template <class List>
std::optional<int> Find(const List& list, const ElementOf<List>& element) {
  const auto found = std::find(std::begin(list), std::end(list), element);
  if (found == std::end(list)) return std::nullopt;
  return static_cast<int>(found - std::begin(list));
}

/// An empty list gives an empty value.
template <class List>
ElementOf<List> Last(const List& list) {
  return list.empty() ? ElementOf<List>{} : list.back();
}

/// An empty list gives an empty value.
template <class List>
ElementOf<List> Pop(List& list) {
  if (list.empty()) return {};
  ElementOf<List> last = std::move(list.back());
  list.pop_back();
  return last;
}

/// Throws for an empty list.
template <class List>
decltype(auto) GetElementClamped(List& list, int index) {
  if (std::empty(list)) throw std::out_of_range("An empty list has no element to clamp to");
  return list[Clamp(index, 0, static_cast<int>(std::size(list)) - 1)];
}

/// Makes one draw fewer than there are elements.
template <class List>
void Shuffle(List& list) {
  const int count = static_cast<int>(std::size(list));
  for (int i = 0; i < count - 1; ++i) {
    std::iter_swap(std::begin(list) + i, std::begin(list) + Random::Range(i, count));
  }
}

/// Refills the map `weights` with each element's weight times one draw. Throws for an element that
/// occurs twice.
template <class List, class Weights, class WeightFunc>
void AssignWeights(const List& list, Weights& weights, WeightFunc weightFunc) {
  weights.clear();
  for (const auto& element : list) {
    const float weight = std::invoke(weightFunc, element);
    const bool added = weights.try_emplace(element, weight * Random::Value()).second;
    Assert(added, "An element occurs twice in a weighted list");
  }
}

/// Heavy elements tend to come first. The drawn weights stay in the map `weights`. Throws for a
/// weight that is NaN.
template <class List, class Weights, class WeightFunc>
void ShuffleWeighted(List& list, Weights& weights, WeightFunc weightFunc) {
  const ScopedProfiler profiler("ShuffleWeighted");
  AssignWeights(list, weights, weightFunc);
  for (const auto& [element, weight] : weights) Assert(!std::isnan(weight), "A weight is NaN");
  std::ranges::stable_sort(list, std::greater{},
                           [&](const auto& element) { return weights.at(element); });
}

}  // namespace ArrayExtensions

inline namespace Extensions {

/// Picks by weight with one draw; negative weights count as 0. An empty value comes back with the
/// weight `nullProbability`, and from an empty list.
template <class List, class Probability>
ElementOf<List> GetRandomByProbability(const List& list, Probability probability,
                                       float nullProbability = 0) {
  const auto weightOf = [&](const auto& element) {
    return std::max<float>(0, std::invoke(probability, element));
  };
  float total = 0;
  for (const auto& element : list) total += weightOf(element);
  const float mark = (total + nullProbability) * Random::Value();
  // Summing in the same order again reaches `total` exactly, so rounding cannot miss the last one.
  float reached = 0;
  for (const auto& element : list) {
    reached += weightOf(element);
    if (mark <= reached) return element;
  }
  return {};
}

/// Calls `newValue` only when the key is absent.
template <class Map, class NewValue>
typename Map::mapped_type& GetOrAdd(Map& map, const typename Map::key_type& key,
                                    NewValue newValue) {
  if (const auto found = map.find(key); found != map.end()) return found->second;
  return map.try_emplace(key, newValue()).first->second;
}

}  // namespace Extensions
}  // namespace skerwind
