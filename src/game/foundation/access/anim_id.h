#pragma once

#include "engine/math/hash.h"
#include "game/foundation/access/lookup_reference.h"

namespace skerwind {

/// The name of an animator's state or parameter, hashed once. An `Animator` takes it as it is.
class AnimId : public LookupReference {
 public:
  using LookupReference::LookupReference;

 protected:
  int GetId() const override { return HashCode(std::string_view(Name())); }
};

}  // namespace skerwind
