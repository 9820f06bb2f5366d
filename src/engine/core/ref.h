#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>

#include "engine/core/object.h"

namespace engine {

/// Thrown when a handle is followed while it is empty or after its target was destroyed.
struct EmptyRefError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace detail {

[[noreturn]] void ThrowEmptyRef(const std::type_info& pointerType, bool wasSet);

/// Whether a `U*` converts to a `T*`, as `std::is_convertible_v<U*, T*>` says, but asked of the
/// compiler: this library's trait instantiates classes for every pair, and a handle's constructors
/// are offered thousands of pairs in a file, most of them handles to be copied.
template <class U, class T>
concept PointerConverts = __is_convertible(U*, T*);

/// The object behind a pointer to one of its classes or interfaces; null if there is none.
template <class T>
const Object* ObjectBehind(const T* pointer) {
  if constexpr (std::is_base_of_v<Object, T>) {
    return pointer;
  } else if constexpr (std::is_polymorphic_v<T>) {
    return dynamic_cast<const Object*>(pointer);
  } else {
    return nullptr;
  }
}

}  // namespace detail

/// A handle to an engine object, or to an interface that one implements. It tests false once the
/// target is destroyed and throws when followed then. `T` may be only forward-declared.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}

  template <class U>
    requires detail::PointerConverts<U, T>
  Ref(U* target) : pointer(target) {
    static_assert(std::is_polymorphic_v<U>, "a Ref needs an engine object or an interface");
    if (!target) return;
    const Object* object = detail::ObjectBehind(target);
    if (!object) throw std::logic_error("a Ref was made to something that is no engine object");
    id = object->Id();
  }

  template <class U>
    requires detail::PointerConverts<U, T>
  Ref(U& target) : Ref(&target) {}

  template <class U>
    requires(!std::is_same_v<U, T> && detail::PointerConverts<U, T>)
  Ref(const Ref<U>& other) : pointer(other.Get()), id(other.Id()) {}

  explicit operator bool() const { return id.IsAlive(); }

  /// Null when the handle is empty or its target is gone. Not to be kept.
  T* Get() const { return id.IsAlive() ? pointer : nullptr; }

  /// Where the target is, or was: untested, and so only for asking the caches ahead for its lines,
  /// which reads nothing there.
  const void* Address() const { return pointer; }

  T* operator->() const {
    if (!id.IsAlive()) [[unlikely]] {
      detail::ThrowEmptyRef(typeid(T*), id.IsSet());
    }
    return pointer;
  }
  T& operator*() const { return *operator->(); }

  /// The target as another of its classes or interfaces; empty when it is no such thing.
  template <class U>
  Ref<U> As() const {
    return dynamic_cast<U*>(Get());
  }

  /// Still tells the target apart after it is gone, so handles can be keys.
  ObjectId Id() const { return id; }

  template <class U>
  bool operator==(const Ref<U>& other) const {
    return id == other.Id();
  }
  template <class U>
  bool operator==(const U* other) const {
    const Object* object = detail::ObjectBehind(other);
    return object ? id == object->Id() : !other && !*this;
  }
  bool operator==(std::nullptr_t) const { return !*this; }

 private:
  T* pointer = nullptr;
  ObjectId id;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
  size_t operator()(const engine::Ref<T>& ref) const { return ref.Id().slot; }
};
