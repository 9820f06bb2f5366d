#pragma once

#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "game/prelude.h"

namespace skerwind {

/// A fixed number of plain `IPoolable` objects that any thread may take and give back. Their hooks
/// run outside the lock. Taking more than there are throws.
template <class T>
class SimplePool {
 public:
  using Item = std::unique_ptr<T>;

  explicit SimplePool(size_t poolSize) {
    pool.reserve(poolSize);
    while (pool.size() < poolSize) ReturnToPool(std::make_unique<T>());
  }

  Item GetInstance() {
    Item item;
    Take(1, &item);
    item->OnRemoved();
    return item;
  }

  /// Refills `list` with `size` objects, newest first; -1 asks for as many as it has room for.
  void Fill(std::vector<Item>& list, int size = -1) {
    const size_t count = size == -1 ? list.capacity() : static_cast<size_t>(size);
    list.clear();
    Take(count, std::back_inserter(list));
    for (const Item& item : list) item->OnRemoved();
  }

  void ReturnToPool(Item item) {
    item->OnReturned();
    const std::scoped_lock lock(mutex);
    pool.push_back(std::move(item));
  }

  /// Leaves `list` empty.
  void ReturnToPool(std::vector<Item>& list) {
    for (const Item& item : list) item->OnReturned();
    const std::scoped_lock lock(mutex);
    std::move(list.begin(), list.end(), std::back_inserter(pool));
    list.clear();
  }

 private:
  template <class Output>
  void Take(size_t count, Output output) {
    const std::scoped_lock lock(mutex);
    if (count > pool.size()) throw std::out_of_range("the pool holds too few objects");
    std::move(pool.rbegin(), pool.rbegin() + count, output);
    pool.resize(pool.size() - count);
  }

  std::vector<Item> pool;
  std::mutex mutex;
};

}  // namespace skerwind
