#pragma once

#include <memory>
#include <mutex>

#include "engine/core/event.h"

namespace engine {

/// An `Event` that any thread may add to, remove from and raise. Handlers run on the raising
/// thread, under no lock.
template <class... Args>
class SharedEvent {
 public:
  using Handler = Action<Args...>;

  /// Returns the handler, which is how a lambda can be removed later.
  Handler Add(Handler handler) {
    Edit([&](Event<Args...>& event) { event.Add(handler); });
    return handler;
  }
  template <class Owner, class Function>
  Handler Add(const Owner& owner, Function function) {
    return Add(Handler(owner, std::move(function)));
  }

  /// Adds the handler unless an equal one is there.
  void AddOnce(const Handler& handler) {
    Edit([&](Event<Args...>& event) {
      if (!event.Contains(handler)) event.Add(handler);
    });
  }

  /// Removes the last equal handler, if there is one.
  void Remove(const Handler& handler) {
    Edit([&](Event<Args...>& event) { event.Remove(handler); });
  }
  template <class Owner, class Method>
  void Remove(const Owner& owner, Method method) {
    Remove(Handler(owner, method));
  }

  void Clear() {
    Edit([](Event<Args...>& event) { event.Clear(); });
  }

  /// The handlers as they are now.
  Event<Args...> Snapshot() const {
    std::scoped_lock lock(mutex);
    return current;
  }

  void operator()(Args... args) const { Snapshot()(args...); }

 private:
  /// Changing a copy leaves the list alone that a raise on another thread may be walking.
  template <class Change>
  void Edit(Change change) {
    std::scoped_lock lock(mutex);
    Event<Args...> changed = current;
    change(changed);
    current = std::move(changed);
  }

  mutable std::mutex mutex;
  Event<Args...> current;
};

}  // namespace engine
