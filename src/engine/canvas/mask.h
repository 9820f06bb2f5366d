#pragma once

#include "engine/canvas/canvas_element.h"

namespace engine {

/// Cuts off whatever lies below its element at the element's rectangle, for the eye and for the
/// pointer. Cheaper than a `Mask`, but always upright on the screen.
class RectMask : public CanvasElement {
 public:
  REFLECT(RectMask, CanvasElement);

  void JoinWalk(CanvasWalk& walk) override;
};

/// Shows what lies below its element only where the element's own graphic has ink. The pointer is
/// held to the element's rectangle.
class Mask : public CanvasElement {
 public:
  REFLECT(Mask, CanvasElement);

  void JoinWalk(CanvasWalk& walk) override;

  bool showGraphic = true;
};

}  // namespace engine
