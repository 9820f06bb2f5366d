#pragma once

#include "game/platform/lights/light_effect.h"

namespace skerwind {

/// A shimmer at both sides while it rains or snows.
class WeatherLight : public LightEffect {
 public:
  REFLECT(WeatherLight, LightEffect);

  Color rainCol = kBlue;
  Color snowCol = kWhite;
  float rainIntensity = 0;  ///< 0 to 1. Any rain hides the snow.
  float snowIntensity = 0;

 private:
  void EffectLogic(SetLightingEvent& request) override;

  float leftVal = 0;
  float rightVal = 0;
};

}  // namespace skerwind
