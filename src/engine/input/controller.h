#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/input/input_event.h"

namespace engine {

/// The numbers are stored in players' control-map files.
enum class ControllerType : int { Keyboard = 0, Mouse = 1, Joystick = 2, Custom = 20 };
// Here beside the type, so that every file that reflects it sees the same name.
ENUM_STORED_AS(ControllerType, "Quorl.Input.ControllerType");

/// The axes read this frame's movement, in pixels and notches.
enum class MouseElement : int { X, Y, Wheel, Left, Right, Middle };

/// The keyboard, the mouse or one gamepad, as it stands in this frame. Its elements are numbered
/// by `KeyCode`, `MouseElement` or `PadElement`.
class Controller {
 public:
  explicit Controller(ControllerType type, int id = 0);

  const ControllerType type;
  const int id;  ///< 0 for the keyboard and the mouse.
  std::string name;
  PadModel model = PadModel::Unknown;
  bool connected = true;  ///< False during the one frame that a pad outlives its cable.

  float Value(int element) const { return values.at(element); }
  bool IsHeld(int element) const { return Value(element) != 0; }
  bool WentDown(int element) const { return IsHeld(element) && previous[element] == 0; }
  bool WentUp(int element) const { return !IsHeld(element) && previous[element] != 0; }

  bool AnyButtonHeld() const;
  /// The lowest-numbered button that went down in this frame.
  std::optional<int> FirstButtonDown() const;
  bool AnyButtonDown() const { return FirstButtonDown().has_value(); }
  bool AnyAxisActive() const;
  /// Whether an axis has moved in this frame and is not at rest.
  bool AxisMoved() const;

  void BeginFrame();
  void SetValue(int element, float value) { values.at(element) = value; }
  void ReleaseAll();

 private:
  int axisCount;  ///< Axes come before the buttons.
  std::vector<float> values;
  std::vector<float> previous;
};

/// The name that control maps give to an element, such as "Escape", "Wheel" or "LeftX".
std::string ElementName(ControllerType type, int element);
std::optional<int> ElementFromName(ControllerType type, std::string_view name);

}  // namespace engine
