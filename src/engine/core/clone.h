#pragma once

#include "engine/core/transform.h"

namespace engine {

namespace detail {

struct Placement {
  Vec3 position;
  Quat rotation;
};

Object& CloneObject(Object& original, Ref<Transform> parent, const Placement* placement);

}  // namespace detail

/// Copies a template or a live object with all below it, or an asset, and keeps its name. Given a
/// component, it copies that component's object and returns the matching component of the copy.
///
/// Declared fields are copied deeply and all else starts fresh. References inside the copy point
/// into the copy; others are kept. The copy has the original's local pose under `parent`, and if
/// it is active there its hooks have run when this returns.
template <class T>
Ref<T> Instantiate(Ref<T> original, Ref<Transform> parent = {}) {
  return static_cast<T&>(detail::CloneObject(*original, parent, nullptr));
}

/// The same, placed at a world position and rotation before any hook runs.
template <class T>
Ref<T> Instantiate(Ref<T> original, Vec3 position, Quat rotation, Ref<Transform> parent = {}) {
  const detail::Placement placement{position, rotation};
  return static_cast<T&>(detail::CloneObject(*original, parent, &placement));
}

/// Copies the declared fields deeply onto an object of the same class or a subclass.
void CopyFields(Object& from, Object& to);

/// Copies one value of `type` deeply.
void CopyValue(const Type& type, const void* from, void* to);

}  // namespace engine
