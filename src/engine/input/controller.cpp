/*
 * Keeps a controller's elements as two arrays of numbers, this frame's and the last one's, with
 * the axes in front of the buttons. `BeginFrame` copies the first into the second, `SetValue` then
 * changes the first, and questions such as `WentDown` compare the two, so `BeginFrame` has to run
 * before a frame's new values come in. The functions at the end turn element numbers into names
 * and back.
 */
#include "engine/input/controller.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace engine {
namespace {

// The order is that of `MouseElement`, since a name's place here is used as its element number.
constexpr std::array<std::string_view, 6> kMouseElementNames = {"X",    "Y",     "Wheel",
                                                                "Left", "Right", "Middle"};

int ElementCount(ControllerType type) {
  if (type == ControllerType::Keyboard) return kKeyCodeCount;
  return type == ControllerType::Mouse ? kMouseElementNames.size() : kPadElementCount;
}

int AxisCount(ControllerType type) {
  if (type == ControllerType::Keyboard) return 0;
  // The number of the first button is also the count of axes before it: `Left` is 3, after `X`,
  // `Y` and `Wheel`.
  return type == ControllerType::Mouse ? int(MouseElement::Left) : int(PadElement::South);
}

template <class Enum>
std::optional<int> AsElement(std::optional<Enum> value) {
  return value ? std::optional(static_cast<int>(*value)) : std::nullopt;
}

}  // namespace

Controller::Controller(ControllerType type, int id)
    : type(type),
      id(id),
      axisCount(AxisCount(type)),
      values(ElementCount(type)),
      previous(values) {}

std::optional<int> Controller::FirstButtonDown() const {
  // Asked every frame of a keyboard's hundreds of keys, of which almost always none has changed:
  // buttons that hold the very bits they held cannot have gone down.
  const size_t buttons = values.size() - axisCount;
  if (std::memcmp(values.data() + axisCount, previous.data() + axisCount,
                  buttons * sizeof(float)) == 0) {
    return std::nullopt;
  }
  for (int element = axisCount; element < std::ssize(values); ++element) {
    if (WentDown(element)) return element;
  }
  return std::nullopt;
}

bool Controller::AnyAxisActive() const {
  return std::any_of(values.begin(), values.begin() + axisCount, [](float v) { return v != 0; });
}

bool Controller::AxisMoved() const {
  for (int axis = 0; axis < axisCount; ++axis) {
    if (values[axis] != 0 && values[axis] != previous[axis]) return true;
  }
  return false;
}

void Controller::BeginFrame() {
  // Cleared before the copy, so the mouse's previous axes are 0. Otherwise a move of 5 pixels in
  // two frames running would look unchanged to `AxisMoved`.
  if (type == ControllerType::Mouse) std::fill_n(values.begin(), axisCount, 0.0f);
  previous = values;
}

void Controller::ReleaseAll() {
  // `previous` is left alone, so buttons that were held in the last frame report `WentUp`. The
  // count has to be reset by hand because this goes round `SetValue`.
  std::ranges::fill(values, 0.0f);
  heldButtons = 0;
}

std::string ElementName(ControllerType type, int element) {
  if (type == ControllerType::Keyboard) return KeyName(static_cast<KeyCode>(element));
  if (type == ControllerType::Mouse) return std::string(kMouseElementNames.at(element));
  return std::string(PadElementName(static_cast<PadElement>(element)));
}

std::optional<int> ElementFromName(ControllerType type, std::string_view name) {
  if (type == ControllerType::Keyboard) return AsElement(KeyFromName(name));
  if (type != ControllerType::Mouse) return AsElement(PadElementFromName(name));
  const auto found = std::ranges::find(kMouseElementNames, name);
  if (found == kMouseElementNames.end()) return std::nullopt;
  return found - kMouseElementNames.begin();
}

}  // namespace engine
