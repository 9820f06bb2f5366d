#pragma once

#include <memory>

#include "engine/math/vector.h"

struct SDL_Window;

namespace engine {

/// An SDL window with a current OpenGL ES 3 context, which is the graphics device while it lives.
class GlSurface {
 public:
  enum class Kind { OnScreen, OffScreen };

  /// Throws one sentence that a player can act on.
  GlSurface(Kind kind, const char* title, Vec2Int size);
  GlSurface(const GlSurface&) = delete;
  GlSurface& operator=(const GlSurface&) = delete;
  ~GlSurface();

  SDL_Window* Handle() const { return window.get(); }
  /// The OpenGL context, which other windows of the process draw with too.
  void* Context() const { return context.get(); }

 private:
  struct Library {
    explicit Library(Kind kind);
    ~Library();
  };
  struct Helper;

  Library library;
  std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window;
  std::unique_ptr<void, void (*)(void*)> context;
  /// The device's helper (`Gpu::AttachHelper`), off screen where the driver gives it a context.
  std::unique_ptr<Helper> helper;
};

/// Gives the process a graphics device that needs no display, unless it has one already. It stays
/// until the process ends.
void OpenOffScreenDevice();

}  // namespace engine
