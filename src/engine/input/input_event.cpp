/*
 * Holds the one queue of input events, which PostInput fills at the back, and translates pad
 * elements to and from their names.
 */
#include "engine/input/input_event.h"

#include <algorithm>
#include <array>

#include "engine/input/input_queue.h"

namespace engine {
namespace {

// Indexed by the value of PadElement, so the order must match the enum: "South" is entry 6, as
// PadElement::South is 6.
constexpr std::array<std::string_view, kPadElementCount> kPadElementNames = {
    "LeftX",     "LeftY",      "RightX", "RightY",       "LeftTrigger",   "RightTrigger", "South",
    "East",      "West",       "North",  "LeftShoulder", "RightShoulder", "Back",         "Start",
    "LeftStick", "RightStick", "Up",     "Down",         "Left",          "Right"};

}  // namespace

std::string_view PadElementName(PadElement element) {
  return kPadElementNames.at(static_cast<size_t>(element));
}

std::optional<PadElement> PadElementFromName(std::string_view name) {
  const auto found = std::ranges::find(kPadElementNames, name);
  if (found == kPadElementNames.end()) return std::nullopt;
  return static_cast<PadElement>(found - kPadElementNames.begin());
}

void PostInput(InputEvent event) { InputQueue().push_back(std::move(event)); }

bool HasPendingInput() { return !InputQueue().empty(); }

// The queue is built at the first call, so it can be used even during static initialization.
std::deque<InputEvent>& InputQueue() {
  static std::deque<InputEvent> queue;
  return queue;
}

}  // namespace engine
