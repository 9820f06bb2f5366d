#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/clone.h"
#include "game/prelude.h"

namespace skerwind {

template <class T>
class LocalPool;

/// What a `LocalPool` asks of the components that it keeps.
class IPoolable {
 public:
  virtual ~IPoolable() = default;

  /// Once, when a pool has made or adopted it: the place to look up its own parts.
  virtual void SetPool() {}
  /// It was handed out.
  virtual void OnRemoved() = 0;
  /// It was given back, or was made ahead of need.
  virtual void OnReturned() = 0;

  /// Gives it back to its pool, unless that is gone.
  void ReturnToPool() { giveBack(); }

 private:
  template <class T>
  friend class LocalPool;

  Action<> giveBack;
};

/// Copies of one component of the scene, reused by whoever owns the pool. It grows as needed and
/// never destroys anything. `T` is a component that implements `IPoolable`; the owner's header may
/// forward-declare it.
template <class T>
class LocalPool {
 public:
  LocalPool() = default;
  explicit LocalPool(Ref<T> example, Ref<Transform> parent = {}) { Init(example, parent); }
  explicit LocalPool(const std::vector<Ref<T>>& examples, Ref<Transform> parent = {}) {
    Init(examples, parent);
  }
  /// A pool can be moved; its instances follow.
  LocalPool(LocalPool&&) = default;
  LocalPool& operator=(LocalPool&&) = default;

  /// `example` is switched off and only ever copied. Without a `parent`, copies go beside it.
  void Init(Ref<T> example, Ref<Transform> parent = {}) {
    stock->reference = example;
    stock->spawnParent = parent ? parent : example->transform->Parent();
    example->sceneObject->SetActive(false);
  }

  /// The first is the example, and the others are adopted as spares. Throws when there is none.
  void Init(const std::vector<Ref<T>>& examples, Ref<Transform> parent = {}) {
    Init(examples.at(0), parent);
    stock->available.insert(stock->available.end(), examples.begin() + 1, examples.end());
    for (size_t i = 1; i < examples.size(); ++i) Adopt(examples[i]).OnReturned();
  }

  bool IsInitialized() const { return static_cast<bool>(stock->reference); }
  Ref<T> Reference() const { return stock->reference; }
  Ref<Transform> SpawnParent() const { return stock->spawnParent; }
  int Capacity() const { return static_cast<int>(InUse().size() + Available().size()); }

  /// In the order handed out, unless the owner sorts it. Copy it to give things back in a loop.
  std::vector<Ref<T>>& InUse() { return stock->inUse; }
  const std::vector<Ref<T>>& InUse() const { return stock->inUse; }
  const std::vector<Ref<T>>& Available() const { return stock->available; }

  void ExpandTo(int capacity) {
    for (int missing = capacity - Capacity(); missing > 0; --missing) AddInstance();
  }

  void AddInstance() {
    const Ref<T> instance = CreateInstance();
    stock->available.push_back(instance);
    Poolable(instance).OnReturned();
  }

  /// The spare that was given back last, or a new copy.
  Ref<T> GetInstance() {
    Ref<T> instance = TakeLast(stock->available);
    if (!instance) instance = CreateInstance();
    stock->inUse.push_back(instance);
    Poolable(instance).OnRemoved();
    return instance;
  }

  /// Also moves it back under the spawn parent, keeping its local pose.
  void ReturnToPool(Ref<T> instance) { stock->TakeBack(instance); }

  /// Newest first, leaving each under the parent that it has.
  void ReturnAll() {
    while (!stock->inUse.empty()) {
      const Ref<T> instance = TakeLast(stock->inUse);
      if (!instance) continue;
      Poolable(instance).OnReturned();
      stock->Shelve(instance);
    }
  }

 private:
  /// On the heap, so that instances can hold it weakly.
  struct Stock {
    void TakeBack(Ref<T> instance) {
      const auto used = std::find(inUse.begin(), inUse.end(), instance);
      if (used != inUse.end()) inUse.erase(used);
      Shelve(instance);
      instance->transform->SetParent(spawnParent, Keep::LocalPose);
      Poolable(instance).OnReturned();
    }

    /// Given back twice, an instance must still go to only one taker.
    void Shelve(Ref<T> instance) {
      if (std::find(available.begin(), available.end(), instance) != available.end()) return;
      available.push_back(instance);
    }

    Ref<T> reference;
    Ref<Transform> spawnParent;
    std::vector<Ref<T>> available;
    std::vector<Ref<T>> inUse;
  };

  static IPoolable& Poolable(Ref<T> instance) { return *instance; }

  static Ref<T> TakeLast(std::vector<Ref<T>>& list) {
    if (list.empty()) return {};
    const Ref<T> last = list.back();
    list.pop_back();
    return last;
  }

  Ref<T> CreateInstance() {
    const Ref<T> instance = Instantiate(stock->reference, stock->spawnParent);
    Adopt(instance);
    return instance;
  }

  IPoolable& Adopt(Ref<T> instance) {
    IPoolable& poolable = Poolable(instance);
    poolable.giveBack = {stock, [home = stock.get(), instance] { home->TakeBack(instance); }};
    poolable.SetPool();
    return poolable;
  }

  std::shared_ptr<Stock> stock = std::make_shared<Stock>();
};

}  // namespace skerwind
