#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/log.h"

namespace engine {

struct Operation;

/// A call that content has attached to an event.
struct Binding {
  Ref<Object> target;
  const Operation* operation = nullptr;
  /// Of the operation's parameter type. Without one, the operation gets the event's first value.
  std::shared_ptr<void> argument;
};

/// The part of an event that content writes and cloning copies.
class AuthoredEvent {
 public:
  std::vector<Binding> Bindings() const { return bindings ? *bindings : std::vector<Binding>{}; }
  void SetBindings(std::vector<Binding> value);

 protected:
  static void CallBindings(const std::vector<Binding>& calls, const void* firstValue);

  std::shared_ptr<const std::vector<Binding>> bindings;
};

/// Handlers that are called in the order in which they were added, after any that content bound.
/// Raising works on a snapshot, so a handler may add, remove, or destroy the event itself. What a
/// handler throws reaches the raiser.
template <class... Args>
class Event : public AuthoredEvent {
 public:
  using Handler = Action<Args...>;

  /// Returns the handler, which is how a lambda can be removed later.
  Handler Add(Handler handler) {
    std::vector<Handler>& list = Edit();
    if (list.size() == list.capacity()) std::erase_if(list, [](const Handler& h) { return !h; });
    list.push_back(handler);
    return handler;
  }
  template <class Owner, class Function>
  Handler Add(const Owner& owner, Function function) {
    return Add(Handler(owner, std::move(function)));
  }

  /// Removes the last equal handler, if there is one.
  void Remove(const Handler& handler) {
    if (!Contains(handler)) return;
    std::vector<Handler>& list = Edit();
    list.erase(std::find(list.rbegin(), list.rend(), handler).base() - 1);
  }
  template <class Owner, class Method>
  void Remove(const Owner& owner, Method method) {
    Remove(Handler(owner, method));
  }

  void RemoveAllOf(const DelegateOwner& owner) {
    if (handlers) std::erase_if(Edit(), [&](const Handler& h) { return h.IsOwnedBy(owner); });
  }

  bool Contains(const Handler& handler) const {
    return handlers && std::find(handlers->begin(), handlers->end(), handler) != handlers->end();
  }

  /// Drops the handlers that code added. Those of content stay.
  void Clear() { handlers.reset(); }

  bool IsEmpty() const { return !bindings && (!handlers || handlers->empty()); }

  void operator()(Args... args) const {
    Raise([](auto call) { call(); }, args...);
  }

  /// Logs what a handler throws and goes on to the next.
  void RaiseGuarded(Args... args) const {
    Raise([](auto call) { Guarded({}, call); }, args...);
  }

 private:
  template <class Run>
  void Raise(Run run, Args&... args) const {
    if (!handlers && !bindings) return;
    const std::shared_ptr<const std::vector<Handler>> snapshot = handlers;
    if (const auto calls = bindings) {
      const void* values[] = {std::addressof(args)..., nullptr};
      run([&] { CallBindings(*calls, values[0]); });
    }
    if (!snapshot) return;
    for (const Handler& handler : *snapshot) run([&] { handler(args...); });
  }

  std::vector<Handler>& Edit() {
    if (!handlers) {
      handlers = std::make_shared<std::vector<Handler>>();
    } else if (handlers.use_count() > 1) {
      handlers = std::make_shared<std::vector<Handler>>(*handlers);
    }
    return *handlers;
  }

  std::shared_ptr<std::vector<Handler>> handlers;
};

}  // namespace engine
