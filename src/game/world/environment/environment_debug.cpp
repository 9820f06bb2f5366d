/*
 * Lets developers read and override the weather and clock of the running level. Everything goes
 * through the `WorldWeather` and `EnvironmentManager` singletons, so both must exist when a
 * function is called.
 */
#include "game/world/environment/environment_debug.h"

#include "game/devtools/debug_settings.h"
#include "game/world/environment/environment_manager.h"
#include "game/world/environment/world_weather.h"

namespace skerwind::EnviromentDebug {
namespace {

WeatherSystem& Weather() { return WorldWeather::Instance()->weatherSystem; }
Day& Today() { return EnvironmentManager::Instance()->day; }

// Clamping makes 0.95 stop at 1 instead of passing it; only the step after that returns to 0.
float Cycled(float value) { return value >= 1 ? 0.0f : Clamp(value + 0.1f, 0.0f, 1.0f); }

}  // namespace

// Cuts off the minutes, so half past one in the afternoon reads 13.
int Hour() { return static_cast<int>(Today().DayFraction() * kHoursPerDay); }
// Time only runs forward: at 18, asking for 6 lands on the next morning.
void SetHour(int hour) { Today().SetHour(static_cast<float>(hour)); }
float DaysPerSecond() { return EnvironmentManager::Instance()->daysPerSecond; }
void SetDaysPerSecond(float value) { EnvironmentManager::Instance()->daysPerSecond = value; }

float Snowfall() { return Weather().Current().snowfall; }
void SetSnowfall(float value) {
  Weather().SetSnowfall(value);
  // A whole day leaves the hour as it was.
  Today().value += 1;
}
float Rainfall() { return Weather().Current().rainfall; }
void SetRainfall(float value) {
  Weather().SetRainfall(value);
  Today().value += 1;
}
float CloudCoverage() { return Weather().Current().cloudCoverage; }
void SetCloudCoverage(float value) { Weather().SetCloudCoverage(value); }
float Thunder() { return Weather().Current().thunder; }
void SetThunder(float value) { Weather().SetThunder(value); }
float Wind() { return Weather().Current().wind; }
void SetWind(float value) { Weather().SetWind(value); }
float SnowCoverage() { return Weather().Current().snowCoverage; }
void SetSnowCoverage(float value) { Weather().SetSnowCoverage(value); }
float Temperature() { return Weather().Current().temperature; }
void SetTemperature(float value) { Weather().SetTemperature(value); }

// Going through `SetRainfall` means each step also moves the clock on by a day.
void CycleRain() { SetRainfall(Cycled(Rainfall())); }
void CycleSnowfall() { SetSnowfall(Cycled(Snowfall())); }

}  // namespace skerwind::EnviromentDebug

namespace skerwind {
namespace {

// The developer's rain, stepped up a tenth at a time.
[[maybe_unused]] const bool kDeveloperSettings = DebugSettings::Register(
    "Cycle Rain", "", DebugSettingLocation::Level, &EnviromentDebug::CycleRain);

}  // namespace
}  // namespace skerwind
