#pragma once

#include <span>
#include <string>

namespace skerwind {

/// Loads the boot scene, from which the game takes its own course. Whoever calls this runs the
/// frames: the game's window, or the lab.
void StartGame(std::span<const std::string> commandLine);

}  // namespace skerwind
