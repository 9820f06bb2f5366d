#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/ref.h"

namespace engine {

/// Whose callback it is. Engine objects and shared records are watched; any other owner must
/// outlive its callbacks.
class DelegateOwner {
 public:
  DelegateOwner() = default;

  template <class T>
  DelegateOwner(const T* owner) {
    const Object* behind = detail::ObjectBehind(owner);
    address = behind ? static_cast<const void*>(behind) : owner;
    if (behind) object = behind->Id();
  }
  template <class T>
  DelegateOwner(const Ref<T>& owner) : DelegateOwner(&*owner) {}
  template <class T>
  DelegateOwner(const std::shared_ptr<T>& owner)
      : isRecord(true), address(owner.get()), record(owner) {}

  bool IsGone() const { return object.IsSet() ? !object.IsAlive() : isRecord && record.expired(); }
  /// Whether it can be watched by its object's id alone: it is an engine object, or it is never
  /// gone.
  bool WatchedById() const { return !isRecord; }
  ObjectId Id() const { return object; }

  bool operator==(const DelegateOwner& other) const {
    return address == other.address && object == other.object;
  }

 private:
  // What a call asks first, first.
  ObjectId object;
  bool isRecord = false;
  const void* address = nullptr;
  std::weak_ptr<const void> record;
};

template <class Signature>
class Delegate;

template <class Signature>
struct FlatDelegate;

namespace detail {
/// A number that no delegate made before had: tells apart lambdas, which have no address to
/// compare.
uintptr_t NextDelegateNumber();

/// What a callback that tests false gives: nothing, or the error of a result that it owes.
template <class Result>
Result NothingToCall() {
  if constexpr (std::is_void_v<Result>) {
    return;
  } else {
    throw std::bad_function_call();
  }
}
}  // namespace detail

/// A stored callback: `{this, &Lamp::Light}`, `{this, [this] { ... }}`, a function or a lambda.
/// The callable may take all of the arguments or none. It survives being replaced while it runs,
/// and is skipped once its owner is gone. Two delegates are equal when one is a copy of the other,
/// or when they have the same owner and the same method or function.
///
/// A small callable that copies as plain bytes and does not change as it runs (a method with its
/// object, a lambda that captures a pointer or two) is kept inside the delegate, and a call copies
/// those bytes first; any other is kept in a shared allocation, which a call holds while it runs.
template <class Result, class... Args>
class Delegate<Result(Args...)> {
 public:
  Delegate() = default;
  Delegate(std::nullptr_t) {}

  template <class Function>
    requires(!std::is_same_v<Function, Delegate> &&
             (std::is_invocable_r_v<Result, Function&, Args...> ||
              std::is_invocable_r_v<Result, Function&>))
  Delegate(Function function) {
    const Identity identity = IdentityOf(function);
    Bind({}, identity, std::move(function));
  }

  /// `owner` is a pointer, a `Ref` or a `shared_ptr`; the last is held weakly.
  template <class Owner, class Function>
    requires std::is_constructible_v<DelegateOwner, const Owner&>
  Delegate(const Owner& owner, Function function) {
    const Identity identity = IdentityOf(function);
    if constexpr (std::is_member_function_pointer_v<Function>) {
      auto* self = &*owner;
      Bind(owner, identity, [self, function](Args... args) -> Result {
        if constexpr (std::is_invocable_v<Function, decltype(self), Args...>) {
          return static_cast<Result>((self->*function)(std::forward<Args>(args)...));
        } else {
          return static_cast<Result>((self->*function)());
        }
      });
    } else {
      Bind(owner, identity, std::move(function));
    }
  }

  /// False when empty or when the owner is gone.
  explicit operator bool() const { return (call || target) && !owner.IsGone(); }

  /// A delegate that tests false does nothing, or throws if it owes a result.
  Result operator()(Args... args) const {
    if (!*this) return detail::NothingToCall<Result>();
    if (const Call inlineCall = call) {
      Storage running = storage;
      return inlineCall(running.data(), std::forward<Args>(args)...);
    }
    const std::shared_ptr<Target> running = target;
    return running->Call(std::forward<Args>(args)...);
  }

  bool IsOwnedBy(const DelegateOwner& other) const { return (call || target) && owner == other; }

  /// A copy of the callable kept inside this delegate with its owner's id, for whoever keeps many
  /// callbacks side by side; an empty one when the callable is not kept inside or the owner is a
  /// record.
  FlatDelegate<Result(Args...)> Flat() const {
    if (!call || !owner.WatchedById()) return {};
    return {call, storage, owner.Id()};
  }

  bool operator==(const Delegate& other) const {
    if (!call && !target) return !other.call && !other.target;
    return identity != Identity{} && identity == other.identity && owner == other.owner;
  }

 private:
  friend FlatDelegate<Result(Args...)>;

  /// The bytes of a method or function pointer; for a lambda, a number of its own, which its
  /// copies share.
  using Identity = std::array<uintptr_t, 2>;
  static constexpr size_t kInlineSize = 3 * sizeof(void*);
  using Storage = std::array<std::byte, kInlineSize>;
  using Call = Result (*)(std::byte* storage, Args... args);

  struct Target {
    virtual ~Target() = default;
    virtual Result Call(Args... args) = 0;
  };

  template <class Function>
  static Result Invoke(Function& function, Args... args) {
    if constexpr (std::is_invocable_v<Function&, Args...>) {
      return static_cast<Result>(function(std::forward<Args>(args)...));
    } else {
      return static_cast<Result>(function());
    }
  }

  template <class Function>
  struct FunctionTarget final : Target {
    explicit FunctionTarget(Function&& function) : function(std::move(function)) {}

    Result Call(Args... args) override { return Invoke(function, std::forward<Args>(args)...); }

    Function function;
  };

  /// A callable that changes itself as it runs (a mutable lambda) keeps its one copy on the heap.
  template <class Function>
  static constexpr bool kInline =
      std::is_trivially_copyable_v<Function> && sizeof(Function) <= kInlineSize &&
      alignof(Function) <= alignof(void*) &&
      (std::is_invocable_v<const Function&, Args...> || std::is_invocable_v<const Function&>);

  template <class Function>
  static Identity IdentityOf(const Function& function) {
    Identity identity{};
    if constexpr (std::is_member_function_pointer_v<Function> || std::is_pointer_v<Function>) {
      static_assert(sizeof function <= sizeof identity);
      std::memcpy(identity.data(), &function, sizeof function);
    }
    return identity;
  }

  template <class Function>
  void Bind(DelegateOwner newOwner, Identity newIdentity, Function function) {
    owner = std::move(newOwner);
    identity = newIdentity;
    if (identity == Identity{}) identity[1] = detail::NextDelegateNumber();
    if constexpr (kInline<Function>) {
      new (storage.data()) Function(std::move(function));
      call = [](std::byte* bytes, Args... args) -> Result {
        return Invoke(*std::launder(reinterpret_cast<Function*>(bytes)),
                      std::forward<Args>(args)...);
      };
    } else {
      target = std::make_shared<FunctionTarget<Function>>(std::move(function));
    }
  }

  // What a call and `Flat` read lies together at the start: the call, its bytes and the owner's
  // id and kind, in the first 41 bytes.
  Call call = nullptr;  ///< Of a callable kept in `storage`.
  alignas(void*) Storage storage{};
  DelegateOwner owner;
  Identity identity{};
  std::shared_ptr<Target> target;  ///< Any other callable.
};

/// What `Delegate::Flat` copies out: the call, the callable's bytes and the owner's id, and
/// nothing to follow to reach them. It is called as the delegate would be.
template <class Result, class... Args>
struct FlatDelegate<Result(Args...)> {
  using Call = typename Delegate<Result(Args...)>::Call;
  using Storage = typename Delegate<Result(Args...)>::Storage;

  explicit operator bool() const { return call && (!owner.IsSet() || owner.IsAlive()); }

  Result operator()(Args... args) const {
    if (!*this) return detail::NothingToCall<Result>();
    // As in the delegate, so that the call may overwrite where it was kept.
    Storage running = storage;
    return call(running.data(), std::forward<Args>(args)...);
  }

  Call call = nullptr;
  alignas(void*) Storage storage{};
  ObjectId owner;
};

template <class... Args>
using Action = Delegate<void(Args...)>;

// The commonest callbacks are compiled once, in event.cpp: a file calls what it does not inline.
extern template class Delegate<void()>;
extern template class Delegate<void(bool)>;

}  // namespace engine
