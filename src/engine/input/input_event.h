#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/input/key_code.h"

namespace engine {

enum class PointerButton : int { Left = 0, Right = 1, Middle = 2 };
inline constexpr int kPointerButtonCount = 3;

/// The buttons and axes of a gamepad. Buttons read 0 or 1, triggers 0 to 1, and sticks -1 to 1
/// with right and up positive.
// clang-format off
enum class PadElement : int {
  LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger,
  South, East, West, North, LeftShoulder, RightShoulder, Back, Start, LeftStick, RightStick,
  Up, Down, Left, Right,
};
// clang-format on
inline constexpr int kPadElementCount = static_cast<int>(PadElement::Right) + 1;

std::string_view PadElementName(PadElement element);
std::optional<PadElement> PadElementFromName(std::string_view name);

enum class PadModel {
  Unknown,
  Xbox360,
  XboxOne,
  DualShock3,
  DualShock4,
  SwitchPro,
  SwitchJoyConPair
};

// Positions are pixels of the drawing surface, counted from its bottom left corner.

/// A second `down` without a release between is the keyboard's auto-repeat.
struct KeyEvent {
  KeyCode key = KeyCode::None;
  bool down = false;
};

/// Typed characters, in UTF-8.
struct TextEvent {
  std::string text;
};

struct MouseMoveEvent {
  float x = 0;
  float y = 0;
};

struct MouseButtonEvent {
  PointerButton button = PointerButton::Left;
  bool down = false;
};

/// Positive notches roll away from the player.
struct WheelEvent {
  float notches = 0;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct TouchEvent {
  int finger = 0;
  TouchPhase phase = TouchPhase::Began;
  float x = 0;
  float y = 0;
};

struct PadConnectedEvent {
  int pad = 0;  ///< Any number that no other connected pad has.
  std::string name;
  PadModel model = PadModel::Unknown;
};

struct PadDisconnectedEvent {
  int pad = 0;
};

/// The raw reading: dead zones are applied later. Ignored unless the pad was connected first.
struct PadEvent {
  int pad = 0;
  PadElement element = PadElement::South;
  float value = 0;
};

/// The window lost the keyboard, so the releases of whatever is held will never come.
struct FocusLostEvent {};

using InputEvent =
    std::variant<KeyEvent, TextEvent, MouseMoveEvent, MouseButtonEvent, WheelEvent, TouchEvent,
                 PadConnectedEvent, PadDisconnectedEvent, PadEvent, FocusLostEvent>;

/// Queues an event for the next frame. A press and its release always reach the game in
/// different frames, so both may be posted at once. Main thread only.
void PostInput(InputEvent event);

/// Whether posted events still wait for a frame.
bool HasPendingInput();

}  // namespace engine
