/*
 * Holds the shared instantiations of the commonest delegates and events, and the untemplated part
 * of authored bindings.
 */
#include "engine/core/event.h"

#include <atomic>

#include "engine/core/class.h"

namespace engine {

template class Delegate<void()>;
template class Delegate<void(bool)>;
template class Event<>;
template class Event<bool>;

uintptr_t detail::NextDelegateNumber() {
  // Starts at 1 because an all-zero identity means that none was given.
  static std::atomic<uintptr_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void AuthoredEvent::SetBindings(std::vector<Binding> value) {
  // No bindings must be null, since IsEmpty and HasBindings test only the pointer.
  bindings = value.empty() ? nullptr : std::make_shared<std::vector<Binding>>(std::move(value));
}

void AuthoredEvent::CallBindings(const std::vector<Binding>& calls, const void* firstValue) {
  for (const Binding& call : calls) {
    if (!call.target) continue;
    call.operation->Call(*call.target, call.argument ? call.argument.get() : firstValue);
  }
}

}  // namespace engine
