#pragma once

#include <string>

#include "engine/input/key_code.h"
#include "game/prelude.h"

namespace skerwind::KeyCodeDisplayNames {

/// A name short enough for a key cap.
const std::string& Get(KeyCode key);

}  // namespace skerwind::KeyCodeDisplayNames
