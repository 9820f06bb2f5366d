#pragma once

#include <memory>
#include <mutex>

#include "engine/core/delegate.h"
#include "engine/core/routine.h"
#include "game/prelude.h"

namespace skerwind {

enum class CallbackState { Active, Failed, Complete };

/// The result of a request that ends later, perhaps on another thread. Requester and worker share
/// it through a `std::shared_ptr`; the worker sets the result first and the state second.
template <class T>
class Callback {
 public:
  using Handler = Action<Callback&>;

  virtual ~Callback() = default;

  CallbackState State() const {
    std::scoped_lock guard(lock);
    return state;
  }

  /// Any state but `Active` calls the handler, on this thread, each time it is set.
  void SetState(CallbackState value) {
    std::scoped_lock guard(lock);
    state = value;
    if (value != CallbackState::Active) onComplete(*this);
  }

  T Result() const {
    std::scoped_lock guard(lock);
    return result;
  }

  void SetResult(T value) {
    std::scoped_lock guard(lock);
    result = std::move(value);
  }

  Handler OnComplete() const {
    std::scoped_lock guard(lock);
    return onComplete;
  }

  /// Replaces the handler. It does not hear of a state that was set before.
  void SetOnComplete(Handler handler) {
    std::scoped_lock guard(lock);
    onComplete = std::move(handler);
  }

  // As a routine is stepped: true while the request is pending.
  bool Step() const { return State() == CallbackState::Active; }
  T Current() const { return Result(); }

 private:
  mutable std::recursive_mutex lock;
  CallbackState state = CallbackState::Active;
  T result{};
  Handler onComplete;
};

/// Yields each frame until the request has ended.
template <class T>
Routine<> WaitFor(std::shared_ptr<Callback<T>> callback) {
  while (callback->Step()) co_yield NextFrame{};
}

}  // namespace skerwind
