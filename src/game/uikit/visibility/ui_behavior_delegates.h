#pragma once

#include "engine/canvas/canvas_element.h"
#include "game/prelude.h"

namespace skerwind {

/// Tells layout code that its element's rectangle has a new size.
class UiBehaviorDelegates : public CanvasElement {
 public:
  REFLECT(UiBehaviorDelegates, CanvasElement);

  void OnRectChanged() override { onDimensionsChange(); }

  Event<> onDimensionsChange;
};

}  // namespace skerwind
