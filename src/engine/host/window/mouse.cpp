/*
 * Posts mouse events, or on Android touches of finger 0. A touch is posted at the position that
 * Move stored last, so Move has to come before Press.
 */
#include "engine/host/window/mouse.h"

#include "engine/host/device.h"

namespace engine {
namespace {

bool IsFinger() { return Device::Current().platform == HostPlatform::Android; }

}  // namespace

void Mouse::Move(Vec2 to) {
  position = to;
  if (!IsFinger()) {
    PostInput(MouseMoveEvent{to.x, to.y});
  } else if (touching) {
    PostTouch(TouchPhase::Moved);
  }
}

void Mouse::Press(PointerButton button, bool down) {
  if (!IsFinger()) {
    PostInput(MouseButtonEvent{button, down});
  } else if (button == PointerButton::Left && std::exchange(touching, down) != down) {
    // Only a change of state posts, so a repeated press cannot begin a second touch.
    PostTouch(down ? TouchPhase::Began : TouchPhase::Ended);
  }
}

void Mouse::Roll(float notches) { PostInput(WheelEvent{notches}); }

void Mouse::PostTouch(TouchPhase phase) const {
  PostInput(TouchEvent{0, phase, position.x, position.y});
}

}  // namespace engine
