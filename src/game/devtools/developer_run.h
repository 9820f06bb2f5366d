#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skerwind {

/// A run started with "--dev": it has the developer console and the developers' keys. Without
/// it none of them exists. The program makes them after `StartGame` (`DeveloperRun::Start`, beside
/// the console): nothing of the game itself calls the console.
namespace DeveloperRun {

/// Whether the command line asks for one.
bool IsOn();
/// The developer scene that `--scene NAME` asks to open in place of the game; none without it.
std::optional<std::string> SceneName();

/// The scenes that `--scene` may name.
inline constexpr std::string_view kScenes[] = {"UpgradesTestbed", "PortraitGenerator",
                                               "RaidPlanningBoard", "Formations"};
bool IsScene(std::string_view name);
/// Loads a developer scene and the scenes that it stands on: the test bed needs the upgrade
/// shop's scene beside it.
void OpenScene(std::string_view name);

}  // namespace DeveloperRun

}  // namespace skerwind
