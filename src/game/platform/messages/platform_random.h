#pragma once

#include <string>

#include "engine/core/scene_object.h"
#include "game/prelude.h"

namespace skerwind {

class PlatformSystemMessenger;

/// Odds and ends of the platform layer.
namespace platform::Random {

/// Names the template that carries the messenger for managers made from now on.
void SetGameBasedUI(std::string templateName);
/// Names the messenger's class, which takes precedence over a template.
void SetGameBasedUI(const Class& messengerClass);

/// Gives `target` the chosen messenger. When that fails it logs why, and gives it the plain window.
Ref<PlatformSystemMessenger> CreateGameBasedUI(SceneObject& target);

}  // namespace platform::Random
}  // namespace skerwind
