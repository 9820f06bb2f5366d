#pragma once

#include <chrono>
#include <optional>

#include "engine/host/window/gl_surface.h"

struct SDL_WindowEvent;

namespace engine {

class SdlInput;

/// The game's window. It keeps `Screen` true, and feeds the player's input to the engine.
class Window {
 public:
  /// Throws one sentence that a player can act on when there is no display or no OpenGL ES 3.
  explicit Window(const char* title);
  ~Window();

  /// Takes in events, runs a frame, shows it, and waits out the target frame rate.
  void RunFrame();

 private:
  using Moment = std::chrono::steady_clock::time_point;

  void ApplyScreenSettings();
  void ReadEvents();
  void OnWindowEvent(const SDL_WindowEvent& event);
  void ReadDisplay();
  void ReadSize();
  bool HasFlag(unsigned flag) const;
  Vec2Int PixelSize() const;
  void WaitForNextFrame(bool shown);

  GlSurface surface;
  std::unique_ptr<SdlInput> input;
  std::optional<Vec2Int> fullScreenSize;  ///< A chosen resolution, stretched over the display.
  std::optional<bool> verticalSync;
  bool minimised = false;
  bool hasShownAFrame = false;
  std::optional<Moment> lastFrame;
  Moment nextFrame;
};

}  // namespace engine
