#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "game/prelude.h"

namespace skerwind {

/// Hands out a fixed set in random order, each item once before any comes again. An item of
/// frequency 2 comes twice as often. A request draws once from the global stream for each
/// candidate.
template <class T>
class SmartShuffler {
 public:
  SmartShuffler() = default;
  explicit SmartShuffler(const std::vector<T>& items)
      : SmartShuffler(items, [](const T&) { return 1.0f; }) {}
  SmartShuffler(const std::vector<T>& items, const std::function<float(const T&)>& frequency) {
    for (const T& item : items) list.push_back({item, 1 / frequency(item)});
  }

  /// Throws when the set is empty.
  T Get() {
    Item* item = Choose([](const T&) { return true; });
    if (!item) Fail("the shuffler has no items");
    return item->Get();
  }

  /// An empty `T` when nothing meets the criteria.
  T GetByCriteria(const std::function<bool(const T&)>& criteria) {
    Item* item = Choose(criteria);
    return item ? item->Get() : T{};
  }

  /// Any item when nothing meets the criteria.
  T GetByCriteriaFirst(const std::function<bool(const T&)>& criteria) {
    Item* item = Choose(criteria);
    return item ? item->Get() : Get();
  }

 private:
  struct Item {
    T Get() {
      count += interval;
      return t;
    }

    T t;
    float interval;
    float count = 0;
  };

  Item* Choose(const std::function<bool(const T&)>& criteria) {
    Item* best = nullptr;
    std::pair<float, float> bestRank;
    for (Item& item : list) {
      if (!criteria(item.t)) continue;
      const std::pair rank(item.count, Random::Value());
      if (best && !(rank < bestRank)) continue;
      best = &item;
      bestRank = rank;
    }
    return best;
  }

  std::vector<Item> list;
};

}  // namespace skerwind
