#pragma once

#include <memory>
#include <typeinfo>

#include "engine/core/ref.h"
#include "game/prelude.h"

namespace skerwind {

/// A `std::shared_ptr` that throws when it is followed while empty, as a `Ref` does.
template <class T>
class Shared : public std::shared_ptr<T> {
 public:
  Shared() = default;
  Shared(std::nullptr_t) {}
  template <class U>
    requires engine::detail::PointerConverts<U, T>
  Shared(std::shared_ptr<U> pointer) : std::shared_ptr<T>(std::move(pointer)) {}

  T* operator->() const {
    if (!this->get()) [[unlikely]] {
      engine::detail::ThrowEmptyRef(typeid(T*), false);
    }
    return this->get();
  }
  T& operator*() const { return *operator->(); }
};

}  // namespace skerwind
