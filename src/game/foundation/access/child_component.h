#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// The base of a component that works for the nearest `T` on or above its object. Declare it with
/// `REFLECT(Name, Component)`.
template <class T>
class ChildComponent : public Component {
 public:
  /// Kept while it lives, even if this object moves. Inactive objects are searched too.
  Ref<T> Manager() const {
    if (!foundManager) foundManager = GetComponentInParent<T>(Inactive::Include);
    return foundManager;
  }

 private:
  mutable Ref<T> foundManager;
};

}  // namespace skerwind
