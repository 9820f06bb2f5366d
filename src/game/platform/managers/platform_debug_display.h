#pragma once

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "game/prelude.h"

namespace engine {
class PixelTexture;
}

/// The pieces of the platform layer's on-screen debug display, which only a debug configuration
/// draws. Panels are placed in screen pixels.
namespace skerwind::platform {

namespace Debug {

/// One magenta pixel.
Ref<PixelTexture> DebugBox();

inline void SetDebugColour() {}
inline void DrawGUIBox(const Rect& area, Color colour) {}

}  // namespace Debug

namespace PS4Layout {
inline constexpr Rect MainData(25, 25, 600, 300);
inline constexpr Rect UtilData(25, 325, 300, 300);
inline constexpr Rect SaveData(25, 650, 300, 300);
inline constexpr Rect UserData(350, 325, 300, 730);
inline constexpr Rect AchievementData(675, 25, 300, 500);
inline constexpr Rect StatData(675, 550, 300, 500);
inline constexpr Rect LobbyData(1000, 25, 300, 1030);
inline constexpr Rect NetworkData(1325, 25, 300, 1030);
inline constexpr Rect VoiceData(1650, 25, 300, 1030);
}  // namespace PS4Layout

namespace XboxLayout {
inline constexpr Rect UtilData(25, 25, 300, 500);
inline constexpr Rect SaveData(25, 550, 300, 500);
inline constexpr Rect UserData(350, 25, 300, 1030);
inline constexpr Rect AchievementData(675, 25, 300, 500);
inline constexpr Rect StatData(675, 550, 300, 500);
inline constexpr Rect LobbyData(1000, 25, 300, 1030);
inline constexpr Rect NetworkData(1325, 25, 300, 1030);
inline constexpr Rect VoiceData(1650, 25, 300, 500);
inline constexpr Rect Manager(1650, 550, 300, 500);
}  // namespace XboxLayout

namespace SwitchLayout {
inline constexpr Rect UtilData(25, 25, 300, 500);
inline constexpr Rect SaveData(325, 25, 300, 500);
}  // namespace SwitchLayout

}  // namespace skerwind::platform
