#pragma once

#include <algorithm>
#include <vector>

#include "game/prelude.h"

namespace skerwind {

/// Spare vectors that keep their memory between uses. For the main thread only.
template <class T>
class ListPool {
 public:
  /// An empty list: the smallest spare with room for `capacity`, else the largest, else a new one.
  static std::vector<T> GetList(size_t capacity) {
    if (spares.empty()) return WithCapacity(capacity);
    const auto spare = std::min(FirstWithRoom(capacity), spares.end() - 1);
    std::vector<T> list = std::move(*spare);
    spares.erase(spare);
    return list;
  }

  static void ReturnList(std::vector<T> list) {
    list.clear();
    const auto place = FirstWithRoom(list.capacity());
    spares.insert(place, std::move(list));
  }

  /// Adds lists until there are `poolSize` spares.
  static void Initialize(size_t listCapacity, size_t poolSize) {
    while (spares.size() < poolSize) spares.push_back(WithCapacity(listCapacity));
  }

 private:
  static std::vector<T> WithCapacity(size_t capacity) {
    std::vector<T> list;
    list.reserve(capacity);
    return list;
  }

  static auto FirstWithRoom(size_t capacity) {
    return std::ranges::find_if(spares,
                                [&](const auto& list) { return list.capacity() >= capacity; });
  }

  static inline std::vector<std::vector<T>> spares;  ///< By rising capacity.
};

/// Takes the list's memory and leaves it empty.
template <class T>
void ReturnToListPool(std::vector<T>& list) {
  ListPool<T>::ReturnList(std::exchange(list, {}));
}

}  // namespace skerwind
