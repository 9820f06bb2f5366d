#pragma once

#include <span>
#include <string>

#include "game/prelude.h"

/// Readies the process for the game, once, before the first scene is made.
namespace skerwind::ApplicationEnvironmentInit {

/// Keeps the screen awake and logs the command line as the process was given it, the program first.
void Init(std::span<const std::string> commandLine);

}  // namespace skerwind::ApplicationEnvironmentInit
