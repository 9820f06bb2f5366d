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
// Beside the enum, so that every file that names the type knows how it is stored.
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

  bool AnyButtonHeld() const { return heldButtons > 0; }
  /// The lowest-numbered button that went down in this frame.
  std::optional<int> FirstButtonDown() const;
  bool AnyButtonDown() const { return FirstButtonDown().has_value(); }
  bool AnyAxisActive() const;
  /// Whether an axis has moved in this frame and is not at rest.
  bool AxisMoved() const;

  void BeginFrame();
  void SetValue(int element, float value) {
    float& slot = values.at(element);
    if (element >= axisCount) heldButtons += int(value != 0) - int(slot != 0);
    slot = value;
  }
  void ReleaseAll();

 private:
  int axisCount;  ///< Axes come before the buttons.
  std::vector<float> values;
  std::vector<float> previous;
  /// Of the buttons, those not at zero: asked every frame of a keyboard's hundreds of keys.
  int heldButtons = 0;
};

/// The name that control maps give to an element, such as "Escape", "Wheel" or "LeftX".
std::string ElementName(ControllerType type, int element);
std::optional<int> ElementFromName(ControllerType type, std::string_view name);

}  // namespace engine
