#pragma once

#include <deque>

#include "engine/input/input_event.h"

namespace engine {

/// The posted events that no frame has taken yet, oldest first.
std::deque<InputEvent>& InputQueue();

}  // namespace engine
