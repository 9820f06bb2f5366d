#pragma once

namespace engine {}

/// The game names the engine's types without their namespace.
namespace skerwind {
using namespace engine;
}
