/*
 * Takes the smaller of the two ratios between screen and reference, so 960 by 1080 against 1920 by
 * 1080 gives 0.5.
 */
#include "engine/canvas/canvas_scaler.h"

namespace engine {

DECLARE(CanvasScaler) { FIELDS(mode, referenceResolution); }

float CanvasScaler::ScaleFor(Vec2 screenSize) const {
  const Vec2 ratio = screenSize / referenceResolution;
  const float scale = std::min(ratio.x, ratio.y);
  // A screen of size zero would give 0, by which the canvas divides when it is fitted, so 1 stands
  // in.
  return mode == Mode::Expand && std::isfinite(scale) && scale > 0 ? scale : 1;
}

}  // namespace engine
