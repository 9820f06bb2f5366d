#include "engine/host/window/window.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/screen.h"
#include "engine/host/file_system.h"
#include "engine/host/window/sdl_input.h"

namespace engine {
namespace {

constexpr int kHiddenFrameRate = 10;
constexpr Vec2Int kSmallestSize{320, 180};
constexpr Vec2Int kLargestSize{16384, 16384};

Resolution ToResolution(const SDL_DisplayMode& mode) { return {mode.w, mode.h, mode.refresh_rate}; }

/// The size and mode that the player chose last, as "WIDTH HEIGHT FULLSCREEN".
constexpr const char* kModeFile = "window";

struct ScreenMode {
  Vec2Int size;
  bool fullScreen = false;
};

std::optional<ScreenMode> RememberedMode() {
  const std::optional<Bytes> bytes = FileSystem::Read(FileSystem::PersistentFolder() / kModeFile);
  if (!bytes) return std::nullopt;
  std::istringstream text(std::string(bytes->begin(), bytes->end()));
  ScreenMode mode;
  int fullScreen = 0;
  // A damaged file, or a size that no window can have, is forgotten.
  if (!(text >> mode.size.x >> mode.size.y >> fullScreen)) return std::nullopt;
  if (mode.size.x < kSmallestSize.x || mode.size.y < kSmallestSize.y) return std::nullopt;
  if (mode.size.x > kLargestSize.x || mode.size.y > kLargestSize.y) return std::nullopt;
  mode.fullScreen = fullScreen != 0;
  return mode;
}

void Remember(const ScreenMode& mode) {
  const std::string text =
      fmt::format("{} {} {}\n", mode.size.x, mode.size.y, mode.fullScreen ? 1 : 0);
  try {
    FileSystem::Replace(FileSystem::PersistentFolder() / kModeFile,
                        ByteSpan(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  } catch (const std::exception& error) {
    Log::Warning("The window's size was not kept: {}", error.what());
  }
}

}  // namespace

Window::Window(const char* title)
    : surface(GlSurface::Kind::OnScreen, title, Screen::Size()),
      input(std::make_unique<SdlInput>(surface.Handle())) {
  SDL_SetWindowMinimumSize(surface.Handle(), kSmallestSize.x, kSmallestSize.y);
  ReadDisplay();
  ReadSize();
  if (const std::optional<ScreenMode> mode = RememberedMode()) {
    Screen::SetResolution(mode->size.x, mode->size.y, mode->fullScreen);
  }
}

Window::~Window() { Graphics::drawsEveryFrame = false; }

void Window::RunFrame() {
  ApplyScreenSettings();
  ReadEvents();
  ReadSize();

  const Moment now = std::chrono::steady_clock::now();
  const std::chrono::duration<float> step = now - std::exchange(lastFrame, now).value_or(now);
  const bool shown = !minimised && PixelSize().x > 0 && PixelSize().y > 0;
  Graphics::drawsEveryFrame = shown;
  World::RunFrame(step.count() > 0 ? step.count() : Time::kFixedStep);
  if (shown) {
    Graphics::Present(PixelSize());
    SDL_GL_SwapWindow(surface.Handle());
    if (!std::exchange(hasShownAFrame, true)) {
      Log::Info("The first frame was shown {:.3f} s after the start", Clock::Now());
    }
  }
  WaitForNextFrame(shown);
}

void Window::ApplyScreenSettings() {
  SDL_Window* window = surface.Handle();
  if (Screen::TakeResolutionRequest()) {
    const bool wasFullScreen = HasFlag(SDL_WINDOW_FULLSCREEN);
    SDL_SetWindowFullscreen(window, Screen::IsFullScreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Leaving the full screen brings back the window's earlier size.
    if (!wasFullScreen && !Screen::IsFullScreen()) {
      int width = 0;
      SDL_GetWindowSize(window, &width, nullptr);
      const Vec2Int size = Screen::Size() * width / std::max(PixelSize().x, 1);
      SDL_SetWindowSize(window, size.x, size.y);
    }
    fullScreenSize =
        Screen::IsFullScreen() && wasFullScreen ? std::optional(Screen::Size()) : std::nullopt;
    Remember({Screen::Size(), Screen::IsFullScreen()});
  }
  if (std::exchange(verticalSync, Screen::verticalSync) != Screen::verticalSync) {
    SDL_GL_SetSwapInterval(Screen::verticalSync);
  }
  SDL_ShowCursor(Screen::cursorVisible);
  Screen::maySleep ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver();
}

void Window::ReadEvents() {
  for (SDL_Event event; SDL_PollEvent(&event);) {
    Guarded("reading the window's events", [&] {
      if (event.type == SDL_QUIT) World::RequestQuit();
      if (event.type == SDL_WINDOWEVENT) OnWindowEvent(event.window);
      input->Post(event);
    });
  }
}

void Window::OnWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return World::onFocus(true);
    case SDL_WINDOWEVENT_FOCUS_LOST:
      PostInput(FocusLostEvent{});
      return World::onFocus(false);
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      if (minimised == (event.event == SDL_WINDOWEVENT_MINIMIZED)) return;
      minimised = !minimised;
      return World::onSuspend(minimised);
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      return ReadDisplay();
  }
}

void Window::ReadDisplay() {
  const int index = SDL_GetWindowDisplayIndex(surface.Handle());
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(index, &mode) != 0) return;
  Screen::display = {ToResolution(mode), {}};
  for (int i = SDL_GetNumDisplayModes(index) - 1; i >= 0; --i) {
    if (SDL_GetDisplayMode(index, i, &mode) != 0) continue;
    Screen::display.resolutions.push_back(ToResolution(mode));
  }
}

void Window::ReadSize() {
  const bool fullScreen = HasFlag(SDL_WINDOW_FULLSCREEN);
  Screen::ReportSize(fullScreen ? fullScreenSize.value_or(PixelSize()) : PixelSize(), fullScreen);
}

bool Window::HasFlag(unsigned flag) const { return SDL_GetWindowFlags(surface.Handle()) & flag; }

Vec2Int Window::PixelSize() const {
  Vec2Int size;
  SDL_GL_GetDrawableSize(surface.Handle(), &size.x, &size.y);
  return size;
}

void Window::WaitForNextFrame(bool shown) {
  using namespace std::chrono_literals;
  const int rate = shown ? Screen::targetFrameRate : kHiddenFrameRate;
  if (rate <= 0) return;
  nextFrame =
      std::max(nextFrame + std::chrono::nanoseconds(1s) / rate, std::chrono::steady_clock::now());
  std::this_thread::sleep_until(nextFrame);
}

}  // namespace engine
