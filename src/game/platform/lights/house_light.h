#pragma once

#include "game/platform/lights/light_effect.h"

namespace skerwind {

/// Flickers while a house burns, and flashes when it falls.
class HouseLight : public LightEffect {
 public:
  REFLECT(HouseLight, LightEffect);

  Color ExplosionCol = kRed;
  float flashDuration = 1;  ///< Unscaled seconds.

  void SetHouseBurning(bool burning) { houseIsBurning = burning; }
  void HouseDestroyed();

 private:
  void EffectLogic(SetLightingEvent& request) override;

  float flashTimer = 0;
  float lastUpdateTime = 0;
  bool houseIsBurning = false;
};

}  // namespace skerwind
