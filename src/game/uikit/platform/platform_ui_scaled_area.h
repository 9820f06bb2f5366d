#pragma once

#include "engine/canvas/canvas_element.h"
#include "game/uikit/platform/platform_ui_scaler.h"

namespace skerwind {

/// Lays out what lies below it in units of another size on some kinds of device, and still covers
/// its parent's whole area: at a scale of 0.5 its children find twice the room, drawn half as
/// large, and what is anchored to an edge stays on that edge. Its rectangle is stretched across
/// its parent about its middle, whatever the content says; an offset given to it moves it.
class PlatformUIScaledArea : public CanvasElement {
 public:
  REFLECT(PlatformUIScaledArea, CanvasElement);

  void OnCreate() override;
  void OnRectChanged() override;

  PlatformVariantSettings<PlatformUIScaler::Settings> platformSettings;

 private:
  void Fit();
};

}  // namespace skerwind
