#pragma once

#include <string_view>
#include <vector>

#include "engine/input/input_player.h"
#include "game/prelude.h"

/// Exchanges two actions on the player's pads, those of today and those plugged in later.
namespace skerwind::InputMapHelpers {

/// What `ControlScheme::HardwareGuid` gives for the kinds of pad that have icons of their own.
namespace JoystickGuids {
inline constexpr std::string_view Xbox360 = "d74a350e-fe8b-4e9e-bbcd-efff16d34115";
inline constexpr std::string_view XboxOne = "19002688-7406-4f4a-8340-8d25335406c8";
inline constexpr std::string_view SwitchJCLeft = "3eb01142-da0e-4a86-8ae8-a15c2b1f2a04";
inline constexpr std::string_view SwitchJCRight = "605dc720-1b38-473d-a459-67d5857aa6ea";
inline constexpr std::string_view SwitchJCDual = "521b808c-0248-4526-bc10-f1d16ee76bf1";
inline constexpr std::string_view SwitchJCHandheld = "1fbdd13b-0795-4173-8a95-a2a75de9d204";
inline constexpr std::string_view SwitchJCPro = "7bf3154b-9db8-4d52-950f-cd0eed8a5819";
inline constexpr std::string_view DualShock2 = "c3ad3cad-c7cf-4ca8-8c2e-e3df8d9960bb";
inline constexpr std::string_view DualShock3 = "71dfe6c8-9e81-428f-a58e-c7e664b7fbed";
inline constexpr std::string_view DualShock4 = "cd9718bf-a87a-44bc-8716-60a0def28a9f";
}  // namespace JoystickGuids

/// Exchanges the first binding of each action in every pad map that has both, and remembers it.
/// Doing it again exchanges them back.
void SwapActions(InputPlayer& player, int actionA, int actionB);

/// Makes the remembered swaps, newest first, in those maps of a controller that lack them.
void ApplyPendingSwaps(ControllerType type, int controllerId);

}  // namespace skerwind::InputMapHelpers
