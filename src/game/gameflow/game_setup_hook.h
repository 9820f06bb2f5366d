#pragma once

#include "game/prelude.h"

namespace skerwind {

/// A component that is set up once by the `GameSetup` above it as its scene comes in, in hierarchy
/// order and even on an inactive object.
class IGameSetup {
 public:
  virtual ~IGameSetup() = default;
  virtual void OnGameAwake() = 0;
};

}  // namespace skerwind
