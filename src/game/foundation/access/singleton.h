#pragma once

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "game/prelude.h"

namespace skerwind {

/// The base of a manager that everyone reaches through `T::Instance()`. Declare it with
/// `REFLECT(T, Component)`. An override of `OnCreate` calls `Singleton::OnCreate()` first.
template <class T>
class Singleton : public Component {
 public:
  /// The one created last; once that is gone, the first on an active object; else empty.
  static Ref<T> Instance() {
    if (!instance) instance = FindFirst<T>();
    return instance;
  }

  void OnCreate() override { instance = static_cast<T*>(this); }

 private:
  static inline Ref<T> instance;
};

}  // namespace skerwind
