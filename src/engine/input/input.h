#pragma once

#include <list>
#include <span>
#include <string>

#include "engine/input/controller.h"
#include "engine/math/vector.h"

namespace engine {

struct Touch {
  int finger = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  Vec2 delta;  ///< Since the last frame.

  bool IsOver() const { return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled; }
};

/// The devices as they stand in this frame. Positions are pixels from the screen's bottom left.
/// Game code that a player may want to remap reads actions from `InputPlayer` instead.
namespace Input {

const Controller& Keyboard();
const Controller& Mouse();
/// In the order in which they were plugged in.
const std::list<Controller>& Pads();
const Controller* FindController(ControllerType type, int id);

bool KeyHeld(KeyCode key);
bool KeyDown(KeyCode key);
bool KeyUp(KeyCode key);
/// Keys that went down or auto-repeated in this frame.
std::span<const KeyCode> TypedKeys();
const std::string& TypedText();

/// Where the mouse or the first finger is, whichever was used last.
Vec2 PointerPosition();
/// False until the mouse has moved or clicked or a finger has touched: before that the pointer is
/// nowhere.
bool PointerKnown();
/// False until the mouse is first used, and from a touch until it is used again.
bool MouseIsPointer();
bool MouseHeld(PointerButton button);
bool MouseDown(PointerButton button);
bool MouseUp(PointerButton button);
float WheelNotches();

/// The fingers on the screen, oldest first, with those that left it in this frame.
std::span<const Touch> Touches();

/// Takes as many of the posted events as one frame can show.
void BeginFrame();

/// Forgets every event, held button and pad.
void Reset();

}  // namespace Input
}  // namespace engine
