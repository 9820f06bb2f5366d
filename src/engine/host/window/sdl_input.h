#pragma once

#include <SDL.h>

#include "engine/host/window/mouse.h"

namespace engine {

/// Turns SDL's keyboard, mouse, touch and gamepad events into the engine's.
class SdlInput {
 public:
  explicit SdlInput(SDL_Window* window);

  /// Events of other kinds are ignored.
  void Post(const SDL_Event& event);

 private:
  /// From the window's own units, which on a dense display are larger than pixels.
  Vec2 ToPixels(int x, int y) const;
  void PostMouseButton(const SDL_MouseButtonEvent& event);
  void PostFinger(const SDL_TouchFingerEvent& event, TouchPhase phase);

  SDL_Window* window;
  Mouse mouse;
  std::vector<std::optional<SDL_FingerID>> fingers;  ///< A finger's number is its place here.
};

}  // namespace engine
