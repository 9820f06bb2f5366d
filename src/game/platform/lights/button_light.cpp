/*
 * Paints the front row in baseCol, lays overlayCol over its middle and keeps the blend of the two
 * in the reflected channel fields.
 */
#include "game/platform/lights/button_light.h"

namespace skerwind {

DECLARE(ButtonLight) { FIELDS(baseCol, overlayCol, r, g, b, a); }

void ButtonLight::EffectLogic(SetLightingEvent& request) {
  PaintFrontRow(request, baseCol, 0);
  request.SetPoint(1, 0, overlayCol, 1);
  const Color preview = BlendLight(overlayCol, baseCol);
  std::tie(r, g, b, a) = std::tie(preview.r, preview.g, preview.b, preview.a);
}

}  // namespace skerwind
