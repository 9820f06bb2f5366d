/*
 * Adjusts the squad's colour once, when it is set, and paints the stored result while isDisplayed
 * holds.
 */
#include "game/platform/lights/squad_light.h"

namespace skerwind {
namespace {

// Diodes look washed out and too blue beside a screen.
constexpr float kSaturationGain = 1.2f;
constexpr Color kChannelGain(1.1f, 1.2f, 0.65f);

}  // namespace

DECLARE(SquadLight) { FIELDS(squadColor, isDisplayed); }

void SquadLight::SetSquadColour(Color colour) {
  const Vec3 hsv = colour.ToHsv();
  const Color vivid = Color::FromHsv(hsv.x, hsv.y * kSaturationGain, 1) * kChannelGain;
  // White becomes (1.1, 1.2, 0.65) and is capped to (1, 1, 0.65). Blue needs no cap, since its
  // gain keeps it below 1.
  squadColor = {std::min(vivid.r, 1.0f), std::min(vivid.g, 1.0f), vivid.b};
}

void SquadLight::EffectLogic(SetLightingEvent& request) {
  if (!isDisplayed) return;
  PaintFrontRow(request, squadColor, layer);
  request.SetPoint(1, 2, squadColor, layer);
}

}  // namespace skerwind
