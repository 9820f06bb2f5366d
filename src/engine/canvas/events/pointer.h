#pragma once

#include <vector>

#include "engine/canvas/events/pointer_event.h"

namespace engine {

/// Follows one mouse button or one finger, and tells the objects under it what it does.
class Pointer {
 public:
  Pointer(int pointerId, PointerButton button);

  /// Starts a frame at `position`, over `hit`.
  void MoveTo(Vec2 position, Vec2 delta, Ref<SceneObject> hit);

  /// Leaves what it was over and enters what it is over now.
  void Hover();
  void Leave();

  void Press();
  /// Begins a drag once a press has gone `threshold` pixels, and then reports each movement.
  void Drag(float threshold);
  void Release();
  /// Ends a press with neither click nor drop.
  void Cancel();
  void Scroll(float notches);

  bool IsPressed() const { return isPressed; }

 private:
  void HoverOver(std::vector<Ref<SceneObject>> chain);
  void EndPress();

  PointerEvent event;
  std::vector<Ref<SceneObject>> hovered;  ///< The object hit, then its parents.
  Ref<SceneObject> pressed;
  Ref<SceneObject> dragged;
  bool isPressed = false;
};

}  // namespace engine
