/*
 * Turns the queue of posted events into the input state that game code reads during one frame.
 * Input::BeginFrame first lets Devices drop what belonged to the last frame, then hands it the
 * queued events in order until a Take overload answers false. That event stays at the front with
 * everything behind it, so the order is kept, and it is tried again in the next frame. The query
 * functions all read the same Devices object.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/input/input_queue.h"

namespace engine {
namespace {

constexpr float kDeadZone = 0.18f;

// Rescales what lies beyond the dead zone so that the value grows from 0 at its edge instead of
// jumping: 0.59 gives (0.59 - 0.18) / 0.82 = 0.5, and -0.59 gives -0.5. The negated test also
// turns NaN into 0.
float RemoveDeadZone(float value) {
  if (!(std::abs(value) > kDeadZone)) return 0;
  return std::copysign(std::min((std::abs(value) - kDeadZone) / (1 - kDeadZone), 1.0f), value);
}

int ElementOf(PointerButton button) { return int(MouseElement::Left) + int(button); }

/// Gives false, and changes nothing, when the frame would lose a press or a release by it.
bool TrySet(Controller& controller, int element, float value) {
  // A flip is a change between zero and nonzero. A release that follows its press within one frame
  // finds WentDown set and has to wait, while a repeated press flips nothing and passes.
  const bool flips = (value != 0) != controller.IsHeld(element);
  if (flips && (controller.WentDown(element) || controller.WentUp(element))) return false;
  controller.SetValue(element, value);
  return true;
}

/// Each `Take` gives false when the event has to wait for the next frame.
struct Devices {
  Controller keyboard{ControllerType::Keyboard};
  Controller mouse{ControllerType::Mouse};
  std::list<Controller> pads;
  std::vector<Touch> touches;
  std::vector<KeyCode> typedKeys;
  std::string typedText;
  Vec2 pointer;
  bool pointerKnown = false;
  bool mouseIsPointer = false;
  bool mouseButtonChanged = false;

  void BeginFrame() {
    keyboard.BeginFrame();
    mouse.BeginFrame();
    // A pad unplugged in the last frame stayed listed until now so that players could react to it.
    pads.remove_if([](const Controller& pad) { return !pad.connected; });
    for (Controller& pad : pads) pad.BeginFrame();
    std::erase_if(touches, [](const Touch& touch) { return touch.IsOver(); });
    // Leaving out delta resets it, so that it sums the movement of this frame alone.
    for (Touch& touch : touches) touch = {touch.finger, TouchPhase::Stationary, touch.position};
    typedKeys.clear();
    typedText.clear();
    mouseButtonChanged = false;
  }

  Controller* FindPad(int id) {
    const auto found = std::ranges::find(pads, id, &Controller::id);
    return found == pads.end() ? nullptr : &*found;
  }

  void MoveMouseAxis(MouseElement axis, float distance) {
    mouse.SetValue(int(axis), mouse.Value(int(axis)) + distance);
  }

  bool Take(const KeyEvent& event) {
    const int code = static_cast<int>(event.key);
    if (code <= 0 || code >= kKeyCodeCount) return true;
    // Editing keys act before the frame's text, so one typed after it must wait.
    if (event.down && !typedText.empty()) return false;
    if (!TrySet(keyboard, code, event.down)) return false;
    // Auto-repeat gets here too, because a second press flips nothing, so a held key is listed
    // again.
    if (event.down) typedKeys.push_back(event.key);
    return true;
  }

  bool Take(const TextEvent& event) {
    typedText += event.text;
    return true;
  }

  bool Take(const MouseMoveEvent& event) {
    // A button must be seen where it was pressed or released.
    if (mouseButtonChanged) return false;
    MoveMouseAxis(MouseElement::X, event.x - pointer.x);
    MoveMouseAxis(MouseElement::Y, event.y - pointer.y);
    pointer = {event.x, event.y};
    pointerKnown = mouseIsPointer = true;
    return true;
  }

  bool Take(const MouseButtonEvent& event) {
    if (!TrySet(mouse, ElementOf(event.button), event.down)) return false;
    mouseButtonChanged = mouseIsPointer = pointerKnown = true;
    return true;
  }

  bool Take(const WheelEvent& event) {
    MoveMouseAxis(MouseElement::Wheel, event.notches);
    return true;
  }

  // A quick tap shows Began in one frame and Ended in the next, and a reused finger number waits
  // until BeginFrame has dropped the old touch. Moves within a frame merge and their deltas add
  // up. An event for an unknown finger is dropped unless it begins a touch.
  bool Take(const TouchEvent& event) {
    const Vec2 position{event.x, event.y};
    const auto touch = std::ranges::find(touches, event.finger, &Touch::finger);
    if (touch == touches.end()) {
      if (event.phase != TouchPhase::Began) return true;
      touches.push_back({event.finger, TouchPhase::Began, position});
    } else {
      if (touch->phase == TouchPhase::Began || touch->IsOver()) return false;
      touch->phase = event.phase == TouchPhase::Began ? TouchPhase::Moved : event.phase;
      touch->delta += position - touch->position;
      touch->position = position;
    }
    pointer = touches.front().position;
    pointerKnown = true;
    mouseIsPointer = false;
    return true;
  }

  bool Take(const PadConnectedEvent& event) {
    // A repeat for a connected pad is dropped. If the id still belongs to a pad unplugged in this
    // frame, the event waits until BeginFrame has removed that one.
    if (const Controller* known = FindPad(event.pad)) return known->connected;
    Controller& pad = pads.emplace_back(ControllerType::Joystick, event.pad);
    pad.name = event.name;
    pad.model = event.model;
    return true;
  }

  bool Take(const PadDisconnectedEvent& event) {
    if (Controller* pad = FindPad(event.pad)) {
      pad->ReleaseAll();
      pad->connected = false;
    }
    return true;
  }

  bool Take(const PadEvent& event) {
    Controller* pad = FindPad(event.pad);
    // Readings for an unknown or unplugged pad count as taken, since waiting would hold up the
    // queue behind them.
    return !pad || !pad->connected || TrySet(*pad, int(event.element), RemoveDeadZone(event.value));
  }

  bool Take(const FocusLostEvent&) {
    const bool touchBegan = std::ranges::count(touches, TouchPhase::Began, &Touch::phase) > 0;
    // Releasing at once would hide a press made in this frame, so the event waits for the next
    // one. Pads keep their state.
    if (keyboard.AnyButtonDown() || mouse.AnyButtonDown() || touchBegan) return false;
    keyboard.ReleaseAll();
    mouse.ReleaseAll();
    for (Touch& touch : touches) {
      if (!touch.IsOver()) touch.phase = TouchPhase::Cancelled;
    }
    return true;
  }
};

// Reset replaces the whole object, so references and spans obtained through Input must not be kept
// across it.
std::unique_ptr<Devices> devices = std::make_unique<Devices>();

}  // namespace

namespace Input {

const Controller& Keyboard() { return devices->keyboard; }
const Controller& Mouse() { return devices->mouse; }
const std::list<Controller>& Pads() { return devices->pads; }

const Controller* FindController(ControllerType type, int id) {
  if (type == ControllerType::Keyboard) return &Keyboard();
  if (type == ControllerType::Mouse) return &Mouse();
  return type == ControllerType::Joystick ? devices->FindPad(id) : nullptr;
}

bool KeyHeld(KeyCode key) { return Keyboard().IsHeld(int(key)); }
bool KeyDown(KeyCode key) { return Keyboard().WentDown(int(key)); }
bool KeyUp(KeyCode key) { return Keyboard().WentUp(int(key)); }
std::span<const KeyCode> TypedKeys() { return devices->typedKeys; }
const std::string& TypedText() { return devices->typedText; }

Vec2 PointerPosition() { return devices->pointer; }
bool PointerKnown() { return devices->pointerKnown; }
bool MouseIsPointer() { return devices->mouseIsPointer; }
bool MouseHeld(PointerButton button) { return Mouse().IsHeld(ElementOf(button)); }
bool MouseDown(PointerButton button) { return Mouse().WentDown(ElementOf(button)); }
bool MouseUp(PointerButton button) { return Mouse().WentUp(ElementOf(button)); }
float WheelNotches() { return Mouse().Value(int(MouseElement::Wheel)); }

std::span<const Touch> Touches() { return devices->touches; }

void BeginFrame() {
  devices->BeginFrame();
  auto& queue = InputQueue();
  const auto take = [](const auto& event) { return devices->Take(event); };
  while (!queue.empty() && std::visit(take, queue.front())) queue.pop_front();
}

void Reset() {
  InputQueue().clear();
  devices = std::make_unique<Devices>();
}

}  // namespace Input
}  // namespace engine
