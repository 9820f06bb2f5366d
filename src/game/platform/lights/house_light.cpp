/*
 * Paints the front row with a new random alpha per position while the house burns, then with a
 * fading flash after HouseDestroyed. Both use the same layer, so the flash replaces the flicker
 * instead of blending with it.
 */
#include "game/platform/lights/house_light.h"

#include "engine/core/time.h"
#include "engine/math/random.h"

namespace skerwind {
namespace {

constexpr float kDimmestFlame = 0.4f;
constexpr float kBrightestFlame = 0.8f;

}  // namespace

DECLARE(HouseLight) { FIELDS(ExplosionCol, flashDuration); }

void HouseLight::HouseDestroyed() {
  flashTimer = flashDuration;
  // Without this stamp the first subtraction in EffectLogic would also count the time before the
  // call.
  lastUpdateTime = Time::UnscaledNow();
}

void HouseLight::EffectLogic(SetLightingEvent& request) {
  for (unsigned x = 0; houseIsBurning && x < SetLightingEvent::kSize; ++x) {
    const float flame = Random::Range(kDimmestFlame, kBrightestFlame);
    request.SetPoint(x, 0, ExplosionCol.WithAlpha(flame), layer);
  }
  if (flashTimer > 0) {
    // With a flashDuration of 2 and 0.5 left, the alpha is 0.25.
    PaintFrontRow(request, ExplosionCol.WithAlpha(flashTimer / flashDuration), layer);
    flashTimer -= Time::UnscaledNow() - lastUpdateTime;
    lastUpdateTime = Time::UnscaledNow();
  }
}

}  // namespace skerwind
