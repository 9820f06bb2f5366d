/*
 * Plugs a software gamepad into SDL, so that what is set on it reaches the program as SDL events.
 * The constructor attaches the device and opens it, SetButton and SetAxis translate an element
 * into SDL's number and store its state, and the destructor closes and detaches it. SDL has to be
 * initialised for joysticks before one is made.
 */
#include "engine/host/window/virtual_pad.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Elements that are axes give nothing, which SetButton turns into an exception.
std::optional<SDL_GameControllerButton> ButtonOf(PadElement element) {
  switch (element) {
    case PadElement::South:
      return SDL_CONTROLLER_BUTTON_A;
    case PadElement::East:
      return SDL_CONTROLLER_BUTTON_B;
    case PadElement::West:
      return SDL_CONTROLLER_BUTTON_X;
    case PadElement::North:
      return SDL_CONTROLLER_BUTTON_Y;
    case PadElement::Back:
      return SDL_CONTROLLER_BUTTON_BACK;
    case PadElement::Start:
      return SDL_CONTROLLER_BUTTON_START;
    case PadElement::LeftStick:
      return SDL_CONTROLLER_BUTTON_LEFTSTICK;
    case PadElement::RightStick:
      return SDL_CONTROLLER_BUTTON_RIGHTSTICK;
    case PadElement::LeftShoulder:
      return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    case PadElement::RightShoulder:
      return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    case PadElement::Up:
      return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case PadElement::Down:
      return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case PadElement::Left:
      return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case PadElement::Right:
      return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    default:
      return std::nullopt;
  }
}

// The counterpart of ButtonOf: buttons give nothing here, and SetAxis throws for them.
std::optional<SDL_GameControllerAxis> AxisOf(PadElement element) {
  switch (element) {
    case PadElement::LeftX:
      return SDL_CONTROLLER_AXIS_LEFTX;
    case PadElement::LeftY:
      return SDL_CONTROLLER_AXIS_LEFTY;
    case PadElement::RightX:
      return SDL_CONTROLLER_AXIS_RIGHTX;
    case PadElement::RightY:
      return SDL_CONTROLLER_AXIS_RIGHTY;
    case PadElement::LeftTrigger:
      return SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    case PadElement::RightTrigger:
      return SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    default:
      return std::nullopt;
  }
}

SDL_Joystick* Stick(void* joystick) { return static_cast<SDL_Joystick*>(joystick); }

}  // namespace

VirtualPad::VirtualPad() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // With as many axes and buttons as SDL's own controller lists, the results of AxisOf and
  // ButtonOf serve directly as indices on this joystick.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Virtual pad";
  const int deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
  if (deviceIndex < 0)
    throw std::runtime_error(std::string("a virtual pad could not be plugged in: ") +
                             SDL_GetError());
  joystick = SDL_JoystickOpen(deviceIndex);
  if (!joystick) {
    // The destructor does not run when the constructor throws, so the device just attached has to
    // be taken out here.
    SDL_JoystickDetachVirtual(deviceIndex);
    throw std::runtime_error(std::string("a virtual pad could not be opened: ") + SDL_GetError());
  }
}

VirtualPad::~VirtualPad() {
  // The id has to be read while the joystick is still open, since the handle is invalid after the
  // close.
  const SDL_JoystickID id = SDL_JoystickInstanceID(Stick(joystick));
  SDL_JoystickClose(Stick(joystick));
  // The index may have moved as other pads came and went: find ours again.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      return;
    }
  }
}

void VirtualPad::SetButton(PadElement button, bool held) {
  const std::optional<SDL_GameControllerButton> sdl = ButtonOf(button);
  if (!sdl) throw std::invalid_argument("not a pad button");
  // SDL only stores the state here; the event follows when it next updates its joysticks, as it
  // does while polling events.
  SDL_JoystickSetVirtualButton(Stick(joystick), *sdl, held ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualPad::SetAxis(PadElement axis, float value) {
  const std::optional<SDL_GameControllerAxis> sdl = AxisOf(axis);
  if (!sdl) throw std::invalid_argument("not a pad axis");
  const bool trigger =
      *sdl == SDL_CONTROLLER_AXIS_TRIGGERLEFT || *sdl == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  // SDL's sticks point down for positive y.
  const bool vertical = *sdl == SDL_CONTROLLER_AXIS_LEFTY || *sdl == SDL_CONTROLLER_AXIS_RIGHTY;
  // The sign is turned before the limits apply. LeftY 0.5 becomes -0.5 and is sent as -16383,
  // which PostPadAxis turns back to about 0.5; a trigger given -0.3 becomes 0. The limits also
  // keep the product within Sint16: 1.5 would otherwise give 49150.
  const float v = std::clamp(vertical ? -value : value, trigger ? 0.0f : -1.0f, 1.0f);
  SDL_JoystickSetVirtualAxis(Stick(joystick), *sdl, static_cast<Sint16>(v * 32767));
}

}  // namespace engine
