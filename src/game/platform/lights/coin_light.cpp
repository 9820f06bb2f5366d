/*
 * Paints the whole front row in coinCol while flashCoin is set, and otherwise leaves the request
 * untouched.
 */
#include "game/platform/lights/coin_light.h"

namespace skerwind {

DECLARE(CoinLight) { FIELDS(coinCol, flashCoin); }

void CoinLight::EffectLogic(SetLightingEvent& request) {
  if (flashCoin) PaintFrontRow(request, coinCol, layer);
}

}  // namespace skerwind
