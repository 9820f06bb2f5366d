#pragma once

#include <optional>
#include <string>

namespace skerwind {

/// A run started with "--dev": it has the developer console and the developers' keys. Without
/// it none of them exists.
namespace DeveloperRun {

/// Whether the command line asks for one.
bool IsOn();
/// Makes the developer tools of the run, once.
void Start();
/// The developer scene that `--scene NAME` asks to open in place of the game; none without it.
std::optional<std::string> SceneName();

}  // namespace DeveloperRun

}  // namespace skerwind
