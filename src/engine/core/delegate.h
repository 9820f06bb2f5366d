#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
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
      : address(owner.get()), record(owner), isRecord(true) {}

  bool IsGone() const { return object.IsSet() ? !object.IsAlive() : isRecord && record.expired(); }

  bool operator==(const DelegateOwner& other) const {
    return address == other.address && object == other.object;
  }

 private:
  const void* address = nullptr;
  ObjectId object;
  std::weak_ptr<const void> record;
  bool isRecord = false;
};

template <class Signature>
class Delegate;

/// A stored callback: `{this, &Lamp::Light}`, `{this, [this] { ... }}`, a function or a lambda.
/// The callable may take all of the arguments or none. It survives being replaced while it runs,
/// and is skipped once its owner is gone. Two delegates are equal when one is a copy of the other,
/// or when they have the same owner and the same method or function.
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
  explicit operator bool() const { return target && !target->owner.IsGone(); }

  /// A delegate that tests false does nothing, or throws if it owes a result.
  Result operator()(Args... args) const {
    if (!*this) {
      if constexpr (std::is_void_v<Result>) {
        return;
      } else {
        throw std::bad_function_call();
      }
    }
    const std::shared_ptr<Target> running = target;
    return running->Call(std::forward<Args>(args)...);
  }

  bool IsOwnedBy(const DelegateOwner& owner) const { return target && target->owner == owner; }

  bool operator==(const Delegate& other) const {
    if (target == other.target) return true;
    return target && other.target && target->identity != Identity{} &&
           target->identity == other.target->identity && target->owner == other.target->owner;
  }

 private:
  /// The bytes of a method or function pointer; zero for a lambda.
  using Identity = std::array<uintptr_t, 2>;

  struct Target {
    virtual ~Target() = default;
    virtual Result Call(Args... args) = 0;

    DelegateOwner owner;
    Identity identity{};
  };

  template <class Function>
  struct FunctionTarget final : Target {
    explicit FunctionTarget(Function&& function) : function(std::move(function)) {}

    Result Call(Args... args) override {
      if constexpr (std::is_invocable_v<Function&, Args...>) {
        return static_cast<Result>(function(std::forward<Args>(args)...));
      } else {
        return static_cast<Result>(function());
      }
    }

    Function function;
  };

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
  void Bind(DelegateOwner owner, Identity identity, Function function) {
    target = std::make_shared<FunctionTarget<Function>>(std::move(function));
    target->owner = std::move(owner);
    target->identity = identity;
  }

  std::shared_ptr<Target> target;
};

template <class... Args>
using Action = Delegate<void(Args...)>;

}  // namespace engine
