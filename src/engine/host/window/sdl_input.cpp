/*
 * Translates SDL events into the engine's input events. Post picks a handler by event type: keys
 * go through ToKeyCode, the pointer through Mouse, fingers through a table of places, and pads
 * through tables indexed by SDL's numbers. SDL measures downwards from the top, so pointer and
 * finger positions and the sticks' vertical axes are flipped on the way. ConnectPad has to open a
 * pad before SDL reports its buttons and axes; DisconnectPad closes it again.
 */
#include "engine/host/window/sdl_input.h"

#include "engine/core/log.h"
#include "engine/gfx/screen.h"

namespace engine {
namespace {

// Below this, SDL's key codes are ASCII values, and they are cast straight to KeyCode.
constexpr int kFirstNonAsciiKey = 128;

// Works only for runs of keys whose KeyCode values follow one another without gaps.
KeyCode Offset(KeyCode first, int steps) { return KeyCode(static_cast<int>(first) + steps); }

// Tries the number row by position, then ASCII, then the runs of function and keypad keys, and the
// table last. A key found nowhere becomes None, which PostKey drops.
KeyCode ToKeyCode(SDL_Keysym key) {
  using enum KeyCode;
  // clang-format off
  static const std::unordered_map<SDL_Keycode, KeyCode> kNamedKeys{
      {SDLK_KP_0, Keypad0}, {SDLK_KP_PERIOD, KeypadPeriod}, {SDLK_KP_DIVIDE, KeypadDivide},
      {SDLK_KP_MULTIPLY, KeypadMultiply}, {SDLK_KP_MINUS, KeypadMinus}, {SDLK_KP_PLUS, KeypadPlus},
      {SDLK_KP_ENTER, KeypadEnter}, {SDLK_KP_EQUALS, KeypadEquals}, {SDLK_UP, UpArrow},
      {SDLK_DOWN, DownArrow}, {SDLK_RIGHT, RightArrow}, {SDLK_LEFT, LeftArrow},
      {SDLK_INSERT, Insert}, {SDLK_HOME, Home}, {SDLK_END, End}, {SDLK_PAGEUP, PageUp},
      {SDLK_PAGEDOWN, PageDown}, {SDLK_F13, F13}, {SDLK_F14, F14}, {SDLK_F15, F15},
      {SDLK_NUMLOCKCLEAR, Numlock}, {SDLK_CAPSLOCK, CapsLock}, {SDLK_SCROLLLOCK, ScrollLock},
      {SDLK_RSHIFT, RightShift}, {SDLK_LSHIFT, LeftShift}, {SDLK_RCTRL, RightControl},
      {SDLK_LCTRL, LeftControl}, {SDLK_RALT, RightAlt}, {SDLK_LALT, LeftAlt},
      {SDLK_LGUI, LeftWindows}, {SDLK_RGUI, RightWindows}, {SDLK_MODE, AltGr},
      {SDLK_PRINTSCREEN, Print}, {SDLK_APPLICATION, Menu}, {SDLK_PAUSE, Pause},
      {SDLK_CLEAR, Clear}, {SDLK_AC_BACK, Escape}};
  // clang-format on
  // Some layouts print other signs than digits on the number row, which selects squads.
  if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9) {
    // On a French layout the first key of the row types '&', yet its scancode is still that of 1,
    // so it gives Alpha1.
    return Offset(Alpha1, key.scancode - SDL_SCANCODE_1);
  }
  if (key.sym < kFirstNonAsciiKey) return KeyCode(key.sym);
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12) return Offset(F1, key.sym - SDLK_F1);
  // SDL numbers keypad 0 after keypad 9, so it is outside this run and has its place in the table.
  if (key.sym >= SDLK_KP_1 && key.sym <= SDLK_KP_9) return Offset(Keypad1, key.sym - SDLK_KP_1);
  const auto found = kNamedKeys.find(key.sym);
  return found == kNamedKeys.end() ? None : found->second;
}

PadModel ModelOf(SDL_GameController* pad) {
  switch (SDL_GameControllerGetType(pad)) {
    case SDL_CONTROLLER_TYPE_XBOX360:
      return PadModel::Xbox360;
    case SDL_CONTROLLER_TYPE_XBOXONE:
      return PadModel::XboxOne;
    case SDL_CONTROLLER_TYPE_PS3:
      return PadModel::DualShock3;
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
      return PadModel::DualShock4;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
      return PadModel::SwitchPro;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
      return PadModel::SwitchJoyConPair;
    default:
      return PadModel::Unknown;
  }
}

void PostPadButton(SDL_JoystickID pad, int button, bool held) {
  using enum PadElement;
  // In the order of SDL's buttons. The maker's own button belongs to the system.
  constexpr std::optional<PadElement> kButtons[] = {
      South,      East,         West,          North, Back, std::nullopt, Start, LeftStick,
      RightStick, LeftShoulder, RightShoulder, Up,    Down, Left,         Right};
  // SDL knows more buttons than the table has, and ConnectPad asks for them all, so the upper
  // bound is needed.
  if (button < 0 || button >= std::ssize(kButtons) || !kButtons[button]) return;
  PostInput(PadEvent{pad, *kButtons[button], float(held)});
}

void PostPadAxis(SDL_JoystickID pad, int axis, Sint16 value) {
  using enum PadElement;
  constexpr PadElement kAxes[] = {LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger};
  if (axis < 0 || axis >= std::ssize(kAxes)) return;
  const PadElement element = kAxes[axis];
  // The range of Sint16 is lopsided: -32768 / 32767 falls just below -1 and is cut to -1.
  const float share = std::max(float(value) / SDL_JOYSTICK_AXIS_MAX, -1.0f);
  // SDL's vertical axes grow downwards: a stick pushed fully down reads 32767 and is posted as -1.
  PostInput(PadEvent{pad, element, element == LeftY || element == RightY ? -share : share});
}

void ConnectPad(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) return;
  const char* name = SDL_GameControllerName(pad);
  // The event that adds a pad carries a device index, while the later ones carry an instance id,
  // so the pad is announced under its id.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // The pad is announced before its held buttons, so that no input comes from a pad not yet
  // introduced.
  PostInput(PadConnectedEvent{id, name ? name : "Gamepad", ModelOf(pad)});
  // SDL tells only the changes after the pad was opened: a button held as it came in, or a
  // script's first line played before the window opened the pad, would never be heard.
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
    const auto sdl = static_cast<SDL_GameControllerButton>(button);
    if (SDL_GameControllerGetButton(pad, sdl)) PostPadButton(id, button, true);
  }
  for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
    const Sint16 value = SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(axis));
    if (value != 0) PostPadAxis(id, axis, value);
  }
}

void DisconnectPad(SDL_JoystickID id) {
  // Balances the open in ConnectPad.
  SDL_GameControllerClose(SDL_GameControllerFromInstanceID(id));
  PostInput(PadDisconnectedEvent{id});
}

void PostKey(KeyCode key, bool down) {
  if (key != KeyCode::None) PostInput(KeyEvent{key, down});
}

}  // namespace

SdlInput::SdlInput(SDL_Window* window) : window(window) {
  // SDL would otherwise make mouse events from touches and touches from the mouse, and one tap
  // would be posted twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The click that brings the window to the front also counts as a click in it.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Buttons are then reported by position rather than by their printed letter, which the table in
  // PostPadButton relies on.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  // A failure here costs only the gamepads; the other input goes on.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning("Gamepads will not work: {}", SDL_GetError());
  }
}

void SdlInput::Post(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return PostKey(ToKeyCode(event.key.keysym), event.type == SDL_KEYDOWN);
    case SDL_TEXTINPUT:
      return PostInput(TextEvent{event.text.text});
    case SDL_MOUSEMOTION:
      return mouse.Move(ToPixels(event.motion.x, event.motion.y));
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return PostMouseButton(event.button);
    case SDL_MOUSEWHEEL:
      // The precise value keeps the fractions of a notch that smooth wheels and touchpads send.
      return mouse.Roll(event.wheel.preciseY);
    case SDL_FINGERDOWN:
      return PostFinger(event.tfinger, TouchPhase::Began);
    case SDL_FINGERMOTION:
      return PostFinger(event.tfinger, TouchPhase::Moved);
    case SDL_FINGERUP:
      return PostFinger(event.tfinger, TouchPhase::Ended);
    case SDL_CONTROLLERDEVICEADDED:
      return ConnectPad(event.cdevice.which);
    case SDL_CONTROLLERDEVICEREMOVED:
      return DisconnectPad(event.cdevice.which);
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return PostPadButton(event.cbutton.which, event.cbutton.button,
                           event.cbutton.state == SDL_PRESSED);
    case SDL_CONTROLLERAXISMOTION:
      return PostPadAxis(event.caxis.which, event.caxis.axis, event.caxis.value);
  }
}

Vec2 SdlInput::ToPixels(int x, int y) const {
  Vec2Int size;
  SDL_GetWindowSize(window, &size.x, &size.y);
  // In a window of 800x600 units on a screen of 1600x1200 pixels, (400, 0) becomes (800, 1198).
  // The lower bound of 1 avoids dividing by zero for an empty window.
  return Vec2(x, size.y - 1 - y) * Vec2(Screen::Size()) / Vec2(glm::max(size, 1));
}

void SdlInput::PostMouseButton(const SDL_MouseButtonEvent& event) {
  const bool down = event.state == SDL_PRESSED;
  // Where the left button acts as a finger, Press posts a touch at the stored position, so that is
  // brought up to date first.
  mouse.Move(ToPixels(event.x, event.y));
  if (event.button == SDL_BUTTON_LEFT) mouse.Press(PointerButton::Left, down);
  if (event.button == SDL_BUTTON_RIGHT) mouse.Press(PointerButton::Right, down);
  if (event.button == SDL_BUTTON_MIDDLE) mouse.Press(PointerButton::Middle, down);
  // The side buttons are posted as keys and bypass Mouse.
  if (event.button == SDL_BUTTON_X1) PostKey(KeyCode::Mouse3, down);
  if (event.button == SDL_BUTTON_X2) PostKey(KeyCode::Mouse4, down);
}

void SdlInput::PostFinger(const SDL_TouchFingerEvent& event, TouchPhase phase) {
  // Fingers 7 and 9 take places 0 and 1. When 7 lifts, its place is emptied, not erased, so 9
  // keeps number 1 and the next finger gets 0.
  auto slot = std::ranges::find(fingers, std::optional(event.fingerId));
  if (slot == fingers.end()) {
    // A move or an end without a known beginning is dropped.
    if (phase != TouchPhase::Began) return;
    slot = std::ranges::find(fingers, std::optional<SDL_FingerID>());
    // Growing the vector may move its elements, so the iterator is taken anew from emplace.
    if (slot == fingers.end()) slot = fingers.emplace(slot);
  }
  *slot = phase == TouchPhase::Ended ? std::nullopt : std::optional(event.fingerId);
  // SDL gives fingers as shares of the window from the top: y = 0.25 on a screen 1000 pixels high
  // becomes 750.
  PostInput(TouchEvent{int(slot - fingers.begin()), phase, event.x * Screen::Width(),
                       (1 - event.y) * Screen::Height()});
}

}  // namespace engine
