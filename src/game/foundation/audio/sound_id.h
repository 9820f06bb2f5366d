#pragma once

#include "game/foundation/audio/sound_event_reference.h"

namespace skerwind {

/// The sounds that all of the interface shares.
namespace SoundID {

inline const SoundEventReference uiButtonClickMouse = "UI/ButtonClick";
inline const SoundEventReference uiButtonClickGamePad = "UI/ButtonClickGamepad";
inline const SoundEventReference uiError = "UI/InGame/Error";
inline const SoundEventReference uiFocus = "UI/Menu/HoverGamepad";
inline const SoundEventReference uiHover = "UI/Menu/Hover";
inline const SoundEventReference uiBack = "UI/Menu/Back";
inline const SoundEventReference settingChange = "UI/Menu/Toogle";
inline const SoundEventReference exitLevel = "UI/InGame/ExitLevel";

/// The click for the controller that was used last. Keys get the gamepad's.
const SoundEventReference& UiButtonClick();

}  // namespace SoundID
}  // namespace skerwind
