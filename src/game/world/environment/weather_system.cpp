/*
 * Blends two weather keys by time and lets single values be set without breaking the rules between
 * them. Reading goes through T, which places the time between the keys, and then WeatherKey::Lerp.
 * The cloud, rain, snow and thunder setters go through Change and call one another until the
 * values agree.
 */
#include "game/world/environment/weather_system.h"

#include "engine/core/compose.h"

namespace skerwind {

DECLARE(WeatherKey) {
  declare.StoredAs("Vavuvo.DarovAzizudu.WorldEnvironment.WorldWeather+WeatherKey");
  FIELDS(time, cloudCoverage, rainfall, snowfall, snowCoverage, wind, thunder, temperature);
}

WeatherKey WeatherKey::Lerp(const WeatherKey& a, const WeatherKey& b, float t) {
  WeatherKey blend;
  // A field missing from this list would keep its default in each blend.
  for (const auto field : {&Self::time, &Self::cloudCoverage, &Self::rainfall, &Self::snowfall,
                           &Self::snowCoverage, &Self::wind, &Self::thunder, &Self::temperature}) {
    blend.*field = engine::Lerp(a.*field, b.*field, t);
  }
  return blend;
}

std::string WeatherKey::ToString() const {
  return Compose(
      "\ntime {0:F2}\ncloudCoverage {1:F2}\nrainFall {2:F2}\nsnowfall {3:F2}\nsnowCoverage {4:F2}"
      "\nwind {5:F2}\nthunder {6:F2}",
      time, cloudCoverage, rainfall, snowfall, snowCoverage, wind, thunder);
}

DECLARE(WeatherSystem) {
  declare.StoredAs("Vavuvo.DarovAzizudu.WorldEnvironment.WorldWeather+WeatherSystem");
  FIELDS(key0, key1, time);
}

float WeatherSystem::T() const {
  // Keys at the same time would divide by zero, so the later key counts as reached.
  return key0.time == key1.time ? 1 : Clamp01((time - key0.time) / (key1.time - key0.time));
}

void WeatherSystem::SetCurrent(WeatherKey key) {
  // Both keys take the same values and only their times differ, so a transition under way ends
  // here.
  key0 = key1 = key;
  key1.time += 1;
  time = key.time;
}

bool WeatherSystem::Change(float WeatherKey::* field, float value) {
  WeatherKey key = Current();
  // The exchange alters only the local copy, so an unchanged value leaves the running transition
  // alone.
  if (std::exchange(key.*field, value) == value) return false;
  SetCurrent(key);
  return true;
}

void WeatherSystem::SetCloudCoverage(float value) {
  if (!Change(&WeatherKey::cloudCoverage, value)) return;
  for (const auto field : {&WeatherKey::rainfall, &WeatherKey::snowfall, &WeatherKey::thunder}) {
    // Less cloud caps what falls from it: with rain and thunder at 0.8, coverage 0.3 brings both
    // down to 0.3.
    Change(field, std::min(Current().*field, value));
  }
}

// The setters call each other, and the early return on an unchanged value ends the chain. From a
// clear sky, SetThunder(0.8) raises rain to 0.8, which raises clouds to 0.8; the calls back find
// nothing left to change.
void WeatherSystem::SetRainfall(float value) {
  if (!Change(&WeatherKey::rainfall, value)) return;
  SetCloudCoverage(std::max(Current().cloudCoverage, value));
  SetSnowfall(std::min(Current().snowfall, 1 - value));
  SetThunder(std::min(Current().thunder, value));
}

void WeatherSystem::SetSnowfall(float value) {
  if (!Change(&WeatherKey::snowfall, value)) return;
  SetRainfall(std::min(Current().rainfall, 1 - value));
  SetCloudCoverage(std::max(Current().cloudCoverage, value));
}

void WeatherSystem::SetThunder(float value) {
  if (Change(&WeatherKey::thunder, value)) SetRainfall(std::max(Current().rainfall, value));
}

}  // namespace skerwind
