#pragma once

#include "engine/core/ref.h"
#include "engine/input/input_event.h"
#include "engine/math/vector.h"

namespace engine {

class SceneObject;

inline constexpr int kMousePointer = -1;

/// One mouse button or one finger, as its handlers see it. Positions are screen pixels.
struct PointerEvent {
  int pointerId = kMousePointer;  ///< Otherwise the finger.
  PointerButton button = PointerButton::Left;
  Vec2 position;
  Vec2 delta;  ///< Since the last frame.
  Vec2 pressPosition;
  float scroll = 0;               ///< Wheel notches, positive away from the player.
  bool eligibleForClick = false;  ///< A press is under way that may still end as a click.
  bool dragging = false;
  bool used = false;     ///< For handlers to tell each other; cleared every frame.
  Ref<SceneObject> hit;  ///< The frontmost graphic under the pointer, if any.
};

// A component takes pointer events by implementing some of these. Only enabled ones are called.
// Enter and exit go to the object that was hit and to all above it. The others rise from it to the
// first object that has a handler, and stop there.

struct IPointerEnterHandler {
  virtual void OnPointerEnter(PointerEvent& event) = 0;
};

struct IPointerExitHandler {
  virtual void OnPointerExit(PointerEvent& event) = 0;
};

struct IPointerDownHandler {
  virtual void OnPointerDown(PointerEvent& event) = 0;
};

/// Goes to the object that took the press, wherever the pointer is; and early, in place of a
/// click, when another object starts to drag.
struct IPointerUpHandler {
  virtual void OnPointerUp(PointerEvent& event) = 0;
};

/// After the release, when that is over the object that took the press. Also after its own drag.
struct IPointerClickHandler {
  virtual void OnPointerClick(PointerEvent& event) = 0;
};

/// The end comes last, after release and click.
struct IDragHandler {
  virtual void OnBeginDrag(PointerEvent& event) {}
  virtual void OnDrag(PointerEvent& event) = 0;
  virtual void OnEndDrag(PointerEvent& event) {}
};

/// A drag ended over it, and not as a click.
struct IDropHandler {
  virtual void OnDrop(PointerEvent& event) = 0;
};

struct IScrollHandler {
  virtual void OnScroll(PointerEvent& event) = 0;
};

}  // namespace engine
