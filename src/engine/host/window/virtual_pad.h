#pragma once

#include "engine/input/input_event.h"

namespace engine {

/// A game pad made in software and plugged in as a real one is: its presses reach the game by the
/// window's own path, as device and button events. For driving a real window where no pad is at
/// hand. Needs a `Window`, which opens the pads; at most one at a time.
class VirtualPad {
 public:
  /// Plugs it in; throws when the platform refuses.
  VirtualPad();
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  /// A button, the d-pad included, held or let go; the game hears it at its next frame.
  void SetButton(PadElement button, bool held);
  /// A stick's axis from -1 to 1 (up is positive), or a trigger from 0 to 1.
  void SetAxis(PadElement axis, float value);

 private:
  void* joystick = nullptr;
};

}  // namespace engine
