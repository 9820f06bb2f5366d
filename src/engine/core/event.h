#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <utility>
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

  Event() = default;
  ~Event();
  Event(const Event&) = default;
  Event& operator=(const Event&) = default;
  Event(Event&& other) noexcept
      : AuthoredEvent(std::move(other)),
        handlers(std::move(other.handlers)),
        count(std::exchange(other.count, 0)),
        capacity(std::exchange(other.capacity, 0)) {}
  Event& operator=(Event&& other) noexcept {
    AuthoredEvent::operator=(std::move(other));
    handlers = std::move(other.handlers);
    count = std::exchange(other.count, 0);
    capacity = std::exchange(other.capacity, 0);
    return *this;
  }

  /// Returns the handler, which is how a lambda can be removed later.
  Handler Add(Handler handler);
  template <class Owner, class Function>
  Handler Add(const Owner& owner, Function function) {
    return Add(Handler(owner, std::move(function)));
  }

  /// Removes the last equal handler, if there is one.
  void Remove(const Handler& handler);
  template <class Owner, class Method>
  void Remove(const Owner& owner, Method method) {
    Remove(Handler(owner, method));
  }

  void RemoveAllOf(const DelegateOwner& owner);

  bool Contains(const Handler& handler) const;

  /// Drops the handlers that code added. Those of content stay.
  void Clear() {
    handlers.reset();
    count = capacity = 0;
  }

  bool IsEmpty() const { return !bindings && count == 0; }
  /// Whether content has bound calls to it, which a raise makes before the handlers.
  bool HasBindings() const { return bindings != nullptr; }
  /// The handlers that code added, in order, as a raise that began now would call them.
  std::span<const Handler> Handlers() const { return {handlers.get(), count}; }

  void operator()(Args... args) const {
    Raise([](auto call) { call(); }, args...);
  }

  /// Logs what a handler throws and goes on to the next.
  void RaiseGuarded(Args... args) const {
    Raise([](auto call) { Guarded({}, call); }, args...);
  }

 private:
  /// A raise of at most this many handlers, none of them bound by content, copies them out flat.
  static constexpr size_t kFlatRaise = 3;

  template <class Run>
  void Raise(Run run, Args&... args) const {
    if (!count && !bindings) return;
    // The usual few handlers, each kept in its delegate's own bytes and owned by an engine object
    // or by nobody, are copied out whole before the first is called: the same snapshot, without
    // holding the list. The event is not read again, so a handler may still change or destroy it.
    if (!bindings && count <= kFlatRaise) {
      FlatDelegate<void(Args...)> flat[kFlatRaise];
      const size_t raised = count;
      size_t taken = 0;
      while (taken < raised && (flat[taken] = handlers[taken].Flat()).call) ++taken;
      if (taken == raised) {
        for (size_t i = 0; i < raised; ++i) run([&] { flat[i](args...); });
        return;
      }
    }
    // Whatever the handlers add or remove goes to a copy while this one is held.
    const std::shared_ptr<const Handler[]> snapshot = handlers;
    const size_t raised = count;
    if (const auto calls = bindings) {
      const void* values[] = {std::addressof(args)..., nullptr};
      run([&] { CallBindings(*calls, values[0]); });
    }
    for (size_t i = 0; i < raised; ++i) run([&] { snapshot[i](args...); });
  }

  /// The list to change in place: a copy of it if a raise holds it.
  Handler* Edit();
  void Reallocate(size_t newCapacity);
  template <class Predicate>
  void RemoveWhere(Predicate predicate);

  /// The handlers in the order that they were added, in one allocation with its count of holders.
  std::shared_ptr<Handler[]> handlers;
  size_t count = 0;
  size_t capacity = 0;
};

// Adding and removing handlers is kept out of the class, and so out of line: a file that only
// raises an event does not compile them, and for the commonest events (below) no file but
// event.cpp does.

// Declared, so that the commonest events (below) take their destructor from event.cpp wherever
// it is not inlined, not from a copy in each file. `inline` keeps the implicit one's hint.
template <class... Args>
inline Event<Args...>::~Event() = default;

template <class... Args>
auto Event<Args...>::Add(Handler handler) -> Handler {
  if (count == capacity) {
    if (handlers) RemoveWhere([](const Handler& h) { return !h; });
    if (count == capacity) Reallocate(std::max<size_t>(1, capacity * 2));
  }
  Edit()[count++] = handler;
  return handler;
}

template <class... Args>
void Event<Args...>::Remove(const Handler& handler) {
  for (size_t i = count; i-- > 0;) {
    if (handlers[i] == handler) {
      Handler* list = Edit();
      std::move(list + i + 1, list + count, list + i);
      list[--count] = nullptr;
      return;
    }
  }
}

template <class... Args>
void Event<Args...>::RemoveAllOf(const DelegateOwner& owner) {
  RemoveWhere([&](const Handler& h) { return h.IsOwnedBy(owner); });
}

template <class... Args>
bool Event<Args...>::Contains(const Handler& handler) const {
  return std::find(handlers.get(), handlers.get() + count, handler) != handlers.get() + count;
}

template <class... Args>
auto Event<Args...>::Edit() -> Handler* {
  if (handlers.use_count() > 1) Reallocate(capacity);
  return handlers.get();
}

template <class... Args>
void Event<Args...>::Reallocate(size_t newCapacity) {
  auto list = std::make_shared<Handler[]>(newCapacity);
  std::copy(handlers.get(), handlers.get() + count, list.get());
  handlers = std::move(list);
  capacity = newCapacity;
}

template <class... Args>
template <class Predicate>
void Event<Args...>::RemoveWhere(Predicate predicate) {
  if (!std::any_of(handlers.get(), handlers.get() + count, predicate)) return;
  Handler* list = Edit();
  Handler* end = std::remove_if(list, list + count, predicate);
  std::fill(end, list + count, Handler());
  count = static_cast<size_t>(end - list);
}

extern template class Event<>;
extern template class Event<bool>;

}  // namespace engine
