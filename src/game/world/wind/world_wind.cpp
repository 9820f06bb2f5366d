/*
 * Turns the weather's wind into a speed and publishes it each frame, with three running clocks, as
 * global shader values. The clocks add up speed times frame time, so a change of wind alters their
 * pace without making them jump.
 */
#include "game/world/wind/world_wind.h"

#include "engine/core/time.h"
#include "engine/gfx/shader_globals.h"
#include "game/render/shader_id.h"
#include "game/world/environment/world_weather.h"

namespace skerwind {
namespace {

const ShaderId kWindInterpolatorId = "_WindInterpolator";
const ShaderId kMaxWindSpeedId = "_MaxWindSpeed";
const ShaderId kMinWindSpeedId = "_MinWindSpeed";
const ShaderId kWindSpeedId = "_WindSpeed";
const ShaderId kMaxWindTimeId = "_MaxWindTime";
const ShaderId kWindTimeId = "_WindTime";
const ShaderId kSqrtWindTimeId = "_SqrtWindTime";

}  // namespace

DECLARE(WorldWind) {}

// Without a weather instance the wind counts as 0, which leaves WindSpeed at its minimum.
float WorldWind::WindInterpolator() const {
  const Ref<WorldWeather> weather = WorldWeather::Instance();
  return weather ? weather->Current().wind : 0.0f;
}

void WorldWind::Update() {
  const float dt = Time::Delta();
  const float interpolator = WindInterpolator();
  const float speed = WindSpeed();
  // This clock stands still at wind 0, while windTime keeps its minimum pace. At wind 0.5 they
  // gain 2 and 2.5 a second.
  maxWindTime = std::fmod(maxWindTime + dt * maxWindSpeed * interpolator, kClockWrap);
  windTime = std::fmod(windTime + dt * speed, kClockWrap);
  sqrtWindTime = std::fmod(sqrtWindTime + dt * std::sqrt(speed), kClockWrap);
  PropertySet& globals = ShaderGlobals();
  globals.SetFloat(kMaxWindTimeId, maxWindTime);
  globals.SetFloat(kWindTimeId, windTime);
  globals.SetFloat(kSqrtWindTimeId, sqrtWindTime);
  globals.SetFloat(kWindInterpolatorId, interpolator);
  globals.SetFloat(kMaxWindSpeedId, maxWindSpeed);
  globals.SetFloat(kMinWindSpeedId, minWindSpeed);
  globals.SetFloat(kWindSpeedId, speed);
}

}  // namespace skerwind
