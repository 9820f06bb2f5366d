#pragma once

#include "engine/core/enum_names.h"

namespace skerwind {

/// What a pad's buttons ask of the menu in front.
enum class EUIPadAction { Submit, Secondary, Tertiary, Cancel, TabRight, TabLeft };
REFLECT_ENUM(EUIPadAction, Submit, Secondary, Tertiary, Cancel, TabRight, TabLeft);

}  // namespace skerwind
