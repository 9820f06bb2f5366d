/*
 * Paints the two ends of the front row in the colour of the rain or the snow and leaves the middle
 * alone. Each end drifts by itself, starting from the brightness it had at the last request.
 */
#include "game/platform/lights/weather_light.h"

#include "engine/math/random.h"

namespace skerwind {
namespace {

constexpr float kDimming = 0.2f;
constexpr float kLargestStep = 0.1f;

float Drift(float brightness, float intensity) {
  const float wanted = Random::Range(std::max(0.0f, intensity - kDimming), intensity / 2);
  // Limits the change per request: from 0.3, a wanted 0.6 gives 0.4.
  return std::clamp(wanted, brightness - kLargestStep, brightness + kLargestStep);
}

}  // namespace

DECLARE(WeatherLight) { FIELDS(rainCol, snowCol, rainIntensity, snowIntensity); }

void WeatherLight::EffectLogic(SetLightingEvent& request) {
  const bool raining = rainIntensity > 0;
  const float intensity = raining ? rainIntensity : snowIntensity;
  // leftVal and rightVal keep their values through dry weather.
  if (intensity <= 0) return;
  const Color colour = raining ? rainCol : snowCol;
  leftVal = Drift(leftVal, intensity);
  rightVal = Drift(rightVal, intensity);
  request.SetPoint(0, 0, colour.WithAlpha(leftVal), layer);
  request.SetPoint(2, 0, colour.WithAlpha(rightVal), layer);
}

}  // namespace skerwind
