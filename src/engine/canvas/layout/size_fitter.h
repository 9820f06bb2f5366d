#pragma once

#include "engine/canvas/layout/line_layout.h"

namespace engine {

/// Gives its element the size that the element's text, image or group prefers. Content may write
/// just the axes: `SizeFitter: Height`.
class SizeFitter : public LayoutController {
 public:
  REFLECT(SizeFitter, LayoutController);

  void ApplyLayout(int axis) override;

  Axes fit = Axes::Both;
};

}  // namespace engine
