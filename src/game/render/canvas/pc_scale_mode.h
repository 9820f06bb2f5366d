#pragma once

#include "engine/core/enum_names.h"
#include "game/prelude.h"

namespace skerwind {

/// How far from a desktop's screen the player sits.
enum class PCScaleMode { Desktop, TV };
ENUM_STORED_AS(PCScaleMode, "Vavuvo.DarovAzizudu.UI.PlatformCanvasScaler+PCScaleMode");

}  // namespace skerwind
