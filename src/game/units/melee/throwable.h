#pragma once

#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/prelude.h"

namespace skerwind {

/// Something carried in a hand and thrown: a bomb.
struct IThrowable {
  virtual ~IThrowable() = default;
  virtual void AttachTo(const Ref<Transform>& newParent) = 0;
  virtual void SetVisible(bool visibility) = 0;
  virtual void ThrowAt(Vec3 worldSpaceTarget) = 0;
  /// The throw was cut short: get rid of it where the thrower stands.
  virtual void Drop() = 0;
};

}  // namespace skerwind
