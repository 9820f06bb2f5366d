#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// One group of a layered picture, such as a hero's beard. Its rectangles are in local units.
class PsdGroup : public Component {
 public:
  REFLECT(PsdGroup, Component);

  Rect innerRect;  ///< Tight round what is drawn.
  Rect outerRect;
  std::vector<std::string> splitName;
};

}  // namespace skerwind
