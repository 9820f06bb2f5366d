#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "engine/host/window/gl_surface.h"

struct SDL_WindowEvent;
union SDL_Event;

namespace engine {

class SdlInput;

/// The game's window. It keeps `Screen` and `Displays` true, feeds the player's input to the
/// engine, and opens a window without a frame over each other display that is activated.
class Window {
 public:
  /// Throws one sentence that a player can act on when there is no display or no OpenGL ES 3.
  explicit Window(const char* title);
  ~Window();

  /// Takes in events, runs a frame, shows it, and waits out the target frame rate.
  void RunFrame();

  // The two ends of `RunFrame`, for a driver that runs the world's frames itself.
  /// Takes in settings and events; tells whether the frame to come will be shown.
  bool BeginFrame();
  /// Shows the frame drawn, on the screen and on every other display opened.
  void Show();

 private:
  using Moment = std::chrono::steady_clock::time_point;

  /// A window filling another display.
  struct DisplayWindow {
    int display = 0;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window;
  };

  void OpenDisplays();
  void ShowDisplays();

  void ApplyScreenSettings();
  void ReadEvents();
  void OnWindowEvent(const SDL_WindowEvent& event);
  void ReadDisplay();
  void ReadSize();
  bool FromOtherWindow(const SDL_Event& event) const;
  bool HasFlag(unsigned flag) const;
  Vec2Int PixelSize() const;
  void WaitForNextFrame(bool shown);

  GlSurface surface;
  std::unique_ptr<SdlInput> input;
  std::vector<DisplayWindow> displayWindows;  ///< Closed before the surface's context goes.
  std::optional<Vec2Int> fullScreenSize;      ///< A chosen resolution, stretched over the display.
  std::optional<bool> verticalSync;
  bool minimised = false;
  bool hasShownAFrame = false;
  std::optional<Moment> lastFrame;
  Moment nextFrame;
};

}  // namespace engine
