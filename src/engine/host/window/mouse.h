#pragma once

#include "engine/input/input_event.h"
#include "engine/math/vector.h"

namespace engine {

/// Posts what a mouse does. On a device without one, the left button is a finger instead.
class Mouse {
 public:
  /// Pixels from the bottom left.
  void Move(Vec2 to);
  void Press(PointerButton button, bool down);
  void Roll(float notches);

 private:
  void PostTouch(TouchPhase phase) const;

  Vec2 position{0};
  bool touching = false;
};

}  // namespace engine
