#pragma once

#include "game/prelude.h"

namespace skerwind {

/// Developer settings for the sky of the level being played. Setting rain or snow also moves the
/// clock on by a day, so that the weather holds from now.
namespace EnviromentDebug {

int Hour();
void SetHour(int hour);
float DaysPerSecond();
void SetDaysPerSecond(float value);

float Snowfall();
void SetSnowfall(float value);
float Rainfall();
void SetRainfall(float value);
float CloudCoverage();
void SetCloudCoverage(float value);
float Thunder();
void SetThunder(float value);
float Wind();
void SetWind(float value);
float SnowCoverage();
void SetSnowCoverage(float value);
float Temperature();
void SetTemperature(float value);

/// From off to full in tenths, then off again.
void CycleRain();
void CycleSnowfall();

}  // namespace EnviromentDebug
}  // namespace skerwind
