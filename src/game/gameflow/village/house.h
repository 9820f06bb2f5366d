#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// A building that the raiders come to burn, and that pays coins if it is saved.
class House : public Component {
 public:
  REFLECT(House, Component);

  int coinCount = 1;
};

}  // namespace skerwind
