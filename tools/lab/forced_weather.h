#pragma once

#include "game/world/environment/world_weather.h"

namespace lab {

/// Forces the sky of the pictures: a clear sky, rain or snow lying on the ground.
enum class ForcedWeather { Clear, Rain, Snow };

/// Holds `weather` from `day` on for a whole day, so that the next key, drawn from the month's
/// chances, does not blow in while the picture is taken.
void ForceWeather(skerwind::WorldWeather& world, float day, ForcedWeather weather);

}  // namespace lab
