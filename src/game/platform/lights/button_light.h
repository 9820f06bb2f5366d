#pragma once

#include "game/platform/lights/light_effect.h"

namespace skerwind {

/// A base colour with a highlight in the middle, always on layers 0 and 1.
class ButtonLight : public LightEffect {
 public:
  REFLECT(ButtonLight, LightEffect);

  Color baseCol = kWhite;
  Color overlayCol = kClear;
  float r = 0, g = 0, b = 0, a = 0;  ///< The middle as it was last painted.

 private:
  void EffectLogic(SetLightingEvent& request) override;
};

}  // namespace skerwind
