#pragma once

#include "game/platform/lights/light_effect.h"

namespace skerwind {

/// Gold, while coins are on offer.
class CoinLight : public LightEffect {
 public:
  REFLECT(CoinLight, LightEffect);

  Color coinCol{1, 0.92156863f, 0.015686275f};
  bool flashCoin = false;

  void ShowCoin(bool show) { flashCoin = show; }

 private:
  void EffectLogic(SetLightingEvent& request) override;
};

}  // namespace skerwind
