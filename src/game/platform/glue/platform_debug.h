#pragma once

#include <string>

#include "game/prelude.h"

/// Listings for developers, a line for each key of the platform databases. They need a manager.
namespace skerwind::PlatformDebug {

std::string ListCompleteAchievements();
std::string ListStats();

}  // namespace skerwind::PlatformDebug
