/*
 * Overwrites the weather system's current key with fixed values for clear sky, rain or snow, dated
 * at the given day.
 */
#include "lab/forced_weather.h"

namespace lab {

void ForceWeather(skerwind::WorldWeather& world, float day, ForcedWeather weather) {
  // Starting from the current key keeps the fields that are not set below.
  skerwind::WeatherKey key = world.weatherSystem.Current();
  key.time = day;
  key.thunder = 0;
  key.wind = weather == ForcedWeather::Clear ? 0.1f : 0.6f;
  key.cloudCoverage = weather == ForcedWeather::Clear ? 0.0f : 1.0f;
  key.rainfall = weather == ForcedWeather::Rain ? 1.0f : 0.0f;
  key.snowfall = weather == ForcedWeather::Snow ? 1.0f : 0.0f;
  key.snowCoverage = weather == ForcedWeather::Snow ? 1.0f : 0.0f;
  key.temperature = weather == ForcedWeather::Snow ? -0.6f : 0.6f;
  world.weatherSystem.SetCurrent(key);
}

}  // namespace lab
