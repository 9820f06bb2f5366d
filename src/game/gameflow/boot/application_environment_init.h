#pragma once

#include <span>
#include <string>
#include <vector>

#include "game/prelude.h"

/// Readies the process for the game, once, before the first scene is made.
namespace skerwind::ApplicationEnvironmentInit {

/// Keeps the screen awake and logs the command line as the process was given it, the program first.
void Init(std::span<const std::string> commandLine);

/// The command line that `Init` was given, the program first; empty before it.
const std::vector<std::string>& CommandLine();

}  // namespace skerwind::ApplicationEnvironmentInit
