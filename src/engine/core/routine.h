#pragma once

#include <coroutine>
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"

namespace engine {

struct Wait;

/// A lazy generator of `T`. Nothing runs until the first `Step`.
///
/// In its body, `co_yield value` ends a step, and `co_await Other()` runs another routine of the
/// same `T` in place, handing each of its values on. A routine that is a method of an engine object
/// ends when that object is gone. Take parameters by value, and never write one as a capturing
/// lambda: the captures die before the first step.
template <class T = Wait>
class [[nodiscard]] Routine {
 public:
  class promise_type;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) Release(std::exchange(handle, std::exchange(other.handle, {})));
    return *this;
  }
  ~Routine() { Release(handle); }

  /// Runs to the next yield. False when the routine has ended instead, or is empty. What the body
  /// throws comes out here and ends it. The body may drop or replace this very routine.
  bool Step() {
    if (!handle) return false;
    const Running running(handle);
    return running.promise.Advance() && !running.promise.dropped;
  }

  /// Steps to the end at once, ignoring what is yielded.
  void Finish() {
    while (Step()) {
    }
  }

  /// The last value yielded, also after the end; a default `T` before the first.
  T& Current() const { return Promise(handle).value; }

  bool IsDone() const { return !handle || Promise(handle).ended; }

  /// False for an empty or moved-from routine.
  explicit operator bool() const { return static_cast<bool>(handle); }

 private:
  /// Keeps a frame alive for as long as its body is on the stack.
  struct Running {
    explicit Running(std::coroutine_handle<> handle) : handle(handle), promise(Promise(handle)) {
      if (promise.running) throw std::logic_error("a routine was stepped from inside itself");
      promise.running = true;
    }
    ~Running() {
      promise.running = false;
      if (promise.dropped) handle.destroy();
    }

    std::coroutine_handle<> handle;
    promise_type& promise;
  };

  explicit Routine(std::coroutine_handle<> handle) : handle(handle) {}

  static promise_type& Promise(std::coroutine_handle<> handle) {
    return std::coroutine_handle<promise_type>::from_address(handle.address()).promise();
  }

  static void Release(std::coroutine_handle<> handle) {
    if (!handle) return;
    if (Promise(handle).running) {
      Promise(handle).dropped = true;
    } else {
      handle.destroy();
    }
  }

  std::coroutine_handle<> handle;
};

template <class T>
class Routine<T>::promise_type {
 public:
  promise_type() = default;

  /// The compiler passes a method's object first.
  template <class Self, class... Rest>
    requires std::is_convertible_v<Self*, const Object*>
  explicit promise_type(Self& self, Rest&...) : owner(static_cast<const Object&>(self).Id()) {}

  Routine get_return_object() { return Routine(Handle()); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() { ended = true; }
  void unhandled_exception() {
    ended = true;
    error = std::current_exception();
  }

  std::suspend_always yield_value(T yielded) {
    value = std::move(yielded);
    return {};
  }

  auto await_transform(Routine other) {
    struct Awaiter : std::suspend_always {
      void await_resume() {
        if (promise.error) std::rethrow_exception(std::exchange(promise.error, {}));
      }
      promise_type& promise;
    };
    inner = std::move(other);
    awaiting = true;
    return Awaiter{{}, *this};
  }

 private:
  friend Routine;

  std::coroutine_handle<> Handle() {
    return std::coroutine_handle<promise_type>::from_promise(*this);
  }

  bool Advance() {
    while (!ended) {
      if (awaiting && !IsOrphaned() && AdvanceInner()) return true;
      if (IsOrphaned() || dropped) break;
      Handle().resume();
      if (error) std::rethrow_exception(std::exchange(error, {}));
      if (!ended && !awaiting) return true;
    }
    ended = true;
    return false;
  }

  bool AdvanceInner() {
    try {
      if (inner.Step()) {
        value = std::move(inner.Current());
        return true;
      }
    } catch (...) {
      error = std::current_exception();
    }
    inner = {};
    awaiting = false;
    return false;
  }

  bool IsOrphaned() const { return owner.IsSet() && !owner.IsAlive(); }

  T value{};
  Routine inner;
  std::exception_ptr error;
  ObjectId owner;
  bool awaiting = false;
  bool running = false;
  bool dropped = false;
  bool ended = false;
};

struct NextFrame {};
/// After drawing, in this frame.
struct EndOfFrame {};
/// After the next fixed step.
struct NextFixedStep {};
/// Of scaled time, and at least until the next frame.
struct Seconds {
  float seconds;
};
/// Of unscaled time, and at least until the next frame.
struct RealSeconds {
  float seconds;
};

/// What a `Routine<>` yields: when to go on. Only the engine's runner heeds it. Yielding another
/// routine has the runner finish that one first; whoever steps by hand ignores that too.
struct Wait {
  enum class Kind { NextFrame, EndOfFrame, NextFixedStep, Seconds, RealSeconds, Routine };

  Wait() = default;
  Wait(NextFrame) {}
  Wait(EndOfFrame) : kind(Kind::EndOfFrame) {}
  Wait(NextFixedStep) : kind(Kind::NextFixedStep) {}
  Wait(Seconds wait) : kind(Kind::Seconds), seconds(wait.seconds) {}
  Wait(RealSeconds wait) : kind(Kind::RealSeconds), seconds(wait.seconds) {}
  Wait(Routine<>&& nested) : kind(Kind::Routine), nested(std::move(nested)) {}

  Kind kind = Kind::NextFrame;
  float seconds = 0;
  Routine<> nested;
};

/// Runs `routine` a step a frame, whatever it yields.
template <class T>
Routine<> StepEachFrame(Routine<T> routine) {
  while (routine.Step()) co_yield NextFrame{};
}

}  // namespace engine
