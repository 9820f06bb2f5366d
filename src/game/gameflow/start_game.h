#pragma once

#include <optional>
#include <span>
#include <string>

namespace skerwind {

/// Loads the boot scene, from which the game takes its own course. Whoever calls this runs the
/// frames: the game's window, or the lab. The global random stream starts from `randomSeed`, or
/// from the machine's entropy, so that each run of the game draws new campaigns of its own. A
/// developer run's tools are the caller's to make after it (`DeveloperRun::Start`).
void StartGame(std::span<const std::string> commandLine,
               std::optional<int> randomSeed = std::nullopt);

}  // namespace skerwind
