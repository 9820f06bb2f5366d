/*
 * Ties painting to the enabled state: the manager holds EffectLight from OnEnable until OnDisable,
 * and EffectLight decides whether the subclass's EffectLogic runs.
 */
#include "game/platform/lights/light_effect.h"

#include "game/platform/lights/light_effect_manager.h"

namespace skerwind {

DECLARE(LightEffect) { FIELDS(layer, active); }

void LightEffect::OnEnable() {
  LightEffectManager::RegisterLightEffecter({this, &LightEffect::EffectLight});
}

void LightEffect::OnDisable() {
  LightEffectManager::DeregisterLightEffecter({this, &LightEffect::EffectLight});
}

void LightEffect::EffectLight(SetLightingEvent& request) {
  // An effect that sets Used shuts out those called after it for the same request.
  if (active && !request.Used) EffectLogic(request);
}

void LightEffect::PaintFrontRow(SetLightingEvent& request, Color colour, int onLayer) {
  for (unsigned x = 0; x < SetLightingEvent::kSize; ++x) request.SetPoint(x, 0, colour, onLayer);
}

}  // namespace skerwind
