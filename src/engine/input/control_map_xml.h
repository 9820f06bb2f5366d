#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/control_map.h"

namespace engine {

/// A map as players' files hold it. Actions and elements go by name, so the files outlast changes
/// to the scheme.
std::string ControlMapToXml(const ControlMap& map);

/// Nothing for a damaged text. Bindings of actions that the game no longer has are left out.
std::optional<ControlMap> ControlMapFromXml(ControllerType type, std::string_view xml);

}  // namespace engine
