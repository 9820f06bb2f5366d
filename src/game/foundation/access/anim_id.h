#pragma once

#include "engine/animation/animation_name.h"
#include "game/foundation/access/lookup_reference.h"

namespace skerwind {

/// The name of an animator's state or parameter, hashed once. An `Animator` takes it as it is.
class AnimId : public LookupReference {
 public:
  using LookupReference::LookupReference;

 protected:
  int GetId() const override { return AnimationName(Name()).hash; }
};

}  // namespace skerwind
