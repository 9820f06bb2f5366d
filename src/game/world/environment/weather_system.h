#pragma once

#include <string>

#include "engine/core/reflect.h"
#include "game/prelude.h"

namespace skerwind {

/// The weather at one moment. All but the time and the temperature run from 0 to 1.
struct WeatherKey {
  REFLECT(WeatherKey);

  static WeatherKey Lerp(const WeatherKey& a, const WeatherKey& b, float t);

  float Precipitation() const { return rainfall + snowfall; }
  float Frost() const { return Clamp01(0.5f - temperature); }
  std::string ToString() const;

  float time = 0;  ///< In days.
  float cloudCoverage = 0;
  float rainfall = 0;
  float snowfall = 0;
  float snowCoverage = 0;  ///< Snow that lies on the ground.
  float wind = 0;
  float thunder = 0;
  float temperature = 0;  ///< Below 0 it snows instead of raining.
};

/// The weather on its way from one key to the next.
struct WeatherSystem {
  REFLECT(WeatherSystem);

  WeatherSystem() = default;
  WeatherSystem(float time, WeatherKey key0, WeatherKey key1)
      : key0(key0), key1(key1), time(time) {}

  /// How far it has come from `key0` to `key1`, from 0 to 1.
  float T() const;
  WeatherKey Current() const { return WeatherKey::Lerp(key0, key1, T()); }
  /// Holds this weather for a day.
  void SetCurrent(WeatherKey key);

  // These keep the sky consistent: no rain without clouds, and no thunder without rain.
  void SetCloudCoverage(float value);
  void SetRainfall(float value);
  void SetSnowfall(float value);
  void SetThunder(float value);

  void SetWind(float value) { key0.wind = key1.wind = value; }
  void SetSnowCoverage(float value) { key0.snowCoverage = key1.snowCoverage = value; }
  void SetTemperature(float value) { key0.temperature = key1.temperature = value; }

  WeatherKey key0;
  WeatherKey key1;
  float time = 0;

 private:
  /// False when the field has that value already.
  bool Change(float WeatherKey::* field, float value);
};

}  // namespace skerwind
