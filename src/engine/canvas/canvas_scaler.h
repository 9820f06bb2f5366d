#pragma once

#include "engine/canvas/canvas_element.h"

namespace engine {

/// Decides how large the units of the overlay canvas on its object are.
class CanvasScaler : public CanvasElement {
 public:
  REFLECT(CanvasScaler, CanvasElement);

  enum class Mode {
    ConstantPixelSize,
    Expand,  ///< As large as lets the whole reference area be seen.
  };

  /// Pixels to a unit on a screen of that size.
  float ScaleFor(Vec2 screenSize) const;

  Mode mode = Mode::Expand;
  Vec2 referenceResolution{1920, 1080};
};

}  // namespace engine
