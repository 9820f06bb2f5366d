#pragma once

#include "engine/core/component.h"
#include "game/platform/lights/set_lighting_event.h"

namespace skerwind {

/// Paints the lights of the player's hardware while it is enabled.
class LightEffect : public Component {
 public:
  REFLECT(LightEffect, Component);

  int layer = 0;
  bool active = true;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual void EffectLogic(SetLightingEvent& request) = 0;

  /// Paints the positions at y = 0.
  static void PaintFrontRow(SetLightingEvent& request, Color colour, int onLayer);

 private:
  void EffectLight(SetLightingEvent& request);
};

}  // namespace skerwind
