/*
 * Runs the SDL window and the frame loop around the world. `RunFrame` has `BeginFrame` carry the
 * requests in `Screen` out to SDL, take in events and report the resulting size back; then it runs
 * the world, shows the picture if the window can be seen, and sleeps until the next frame is due.
 * Windows on other displays share the main window's context, which goes back to the main window
 * after they are drawn. A requested screen mode is written to a file, and the next `Window` asks
 * for it again.
 */
#include "engine/host/window/window.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/gfx/displays.h"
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
  // Both sides must fit, and the limits themselves pass: 320 by 180 is taken, 1920 by 100 is not.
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
  // Comes after `ReadSize`, so that the remembered mode is what `Screen` was told last;
  // `ApplyScreenSettings` carries it out in the first `BeginFrame`.
  if (const std::optional<ScreenMode> mode = RememberedMode()) {
    Screen::SetResolution(mode->size.x, mode->size.y, mode->fullScreen);
  }
}

// The flag is not the window's own, and would stay as the last `BeginFrame` left it.
Window::~Window() { Graphics::drawsEveryFrame = false; }

void Window::RunFrame() {
  const bool shown = BeginFrame();
  const Moment now = std::chrono::steady_clock::now();
  // The first frame has no earlier moment, so its step comes out as 0 and the fixed step stands in
  // for it below.
  const std::chrono::duration<float> step = now - std::exchange(lastFrame, now).value_or(now);
  World::RunFrame(step.count() > 0 ? step.count() : Time::kFixedStep);
  if (shown) Show();
  WaitForNextFrame(shown);
}

bool Window::BeginFrame() {
  // Settings and events come before `ReadSize`, so that a size changed by either is the one that
  // this frame is drawn for.
  ApplyScreenSettings();
  ReadEvents();
  ReadSize();
  OpenDisplays();
  const bool shown = !minimised && PixelSize().x > 0 && PixelSize().y > 0;
  Graphics::drawsEveryFrame = shown;
  return shown;
}

void Window::Show() {
  Graphics::Present(PixelSize());
  SDL_GL_SwapWindow(surface.Handle());
  ShowDisplays();
  if (!std::exchange(hasShownAFrame, true)) {
    Log::Info("The first frame was shown {:.3f} s after the start", Clock::Now());
  }
}

void Window::OpenDisplays() {
  // A display that has gone takes its window with it.
  std::erase_if(displayWindows, [](const DisplayWindow& shown) {
    return shown.display >= SDL_GetNumVideoDisplays();
  });
  // Display 0 gets no window here. A display that already has one is passed over, so running this
  // in each frame opens nothing twice.
  for (int display = 1; display < Displays::Count(); ++display) {
    if (!Displays::IsActive(display)) continue;
    if (std::ranges::any_of(displayWindows, [&](const auto& w) { return w.display == display; }))
      continue;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) != 0) continue;
    SDL_Window* window =
        SDL_CreateWindow("", bounds.x, bounds.y, bounds.w, bounds.h,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
      Log::Warning("No window opened on display {}: {}", display, SDL_GetError());
      continue;
    }
    displayWindows.push_back({display, {window, SDL_DestroyWindow}});
  }
}

void Window::ShowDisplays() {
  if (displayWindows.empty()) return;
  for (const DisplayWindow& shown : displayWindows) {
    // The one context draws into every window: it is made current on each in turn.
    if (SDL_GL_MakeCurrent(shown.window.get(), surface.Context()) != 0) continue;
    Vec2Int size;
    SDL_GL_GetDrawableSize(shown.window.get(), &size.x, &size.y);
    Displays::ReportSize(shown.display, size);
    Graphics::Present(size, shown.display);
    SDL_GL_SwapWindow(shown.window.get());
  }
  // Without this, the main window's next `Present` would draw into the last window of the loop.
  SDL_GL_MakeCurrent(surface.Handle(), surface.Context());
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
      // `Screen::Size()` is in pixels but SDL takes window units, which differ on a dense display:
      // with 800 units over 1600 pixels, a request for 1280 by 720 sets 640 by 360. Multiplying
      // before dividing keeps the integer ratio from rounding to 0.
      const Vec2Int size = Screen::Size() * width / std::max(PixelSize().x, 1);
      SDL_SetWindowSize(window, size.x, size.y);
    }
    // A chosen size is kept when the window was full screen before the request and stays so. On
    // entering or leaving, the drawable's own size counts.
    fullScreenSize =
        Screen::IsFullScreen() && wasFullScreen ? std::optional(Screen::Size()) : std::nullopt;
    Remember({Screen::Size(), Screen::IsFullScreen()});
  }
  // `verticalSync` starts out empty, which equals neither setting, so the first frame sets the
  // interval and later ones do so on a change.
  if (std::exchange(verticalSync, Screen::verticalSync) != Screen::verticalSync) {
    SDL_GL_SetSwapInterval(Screen::verticalSync);
  }
  SDL_ShowCursor(Screen::cursorVisible);
  Screen::maySleep ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver();
}

void Window::ReadEvents() {
  for (SDL_Event event; SDL_PollEvent(&event);) {
    // The windows on other displays only show; the pointer and the window's state are this one's.
    if (FromOtherWindow(event)) continue;
    Guarded("reading the window's events", [&] {
      if (event.type == SDL_QUIT) World::RequestQuit();
      if (event.type == SDL_WINDOWEVENT) OnWindowEvent(event.window);
      if (event.type == SDL_DISPLAYEVENT) ReadDisplay();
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
      // Reports changes alone. Maximising a visible window compares false with false and returns;
      // restoring a minimised one compares true with false, so the flag flips.
      if (minimised == (event.event == SDL_WINDOWEVENT_MINIMIZED)) return;
      minimised = !minimised;
      return World::onSuspend(minimised);
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      return ReadDisplay();
  }
}

void Window::ReadDisplay() {
  Displays::ReportCount(SDL_GetNumVideoDisplays());
  const int index = SDL_GetWindowDisplayIndex(surface.Handle());
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(index, &mode) != 0) return;
  // Starts a fresh list, so that reading again does not add the modes twice. SDL gives the largest
  // mode first, and the loop runs backwards to put the smallest first.
  Screen::display = {ToResolution(mode), {}};
  for (int i = SDL_GetNumDisplayModes(index) - 1; i >= 0; --i) {
    if (SDL_GetDisplayMode(index, i, &mode) != 0) continue;
    Screen::display.resolutions.push_back(ToResolution(mode));
  }
}

void Window::ReadSize() {
  const bool fullScreen = HasFlag(SDL_WINDOW_FULLSCREEN);
  // With 1280 by 720 chosen on a full screen of 1920 by 1080, the game is told 1280 by 720, while
  // `Show` still presents at the drawable's size.
  Screen::ReportSize(fullScreen ? fullScreenSize.value_or(PixelSize()) : PixelSize(), fullScreen);
}

bool Window::FromOtherWindow(const SDL_Event& event) const {
  uint32_t id = 0;
  switch (event.type) {
    case SDL_WINDOWEVENT:
      id = event.window.windowID;
      break;
    case SDL_MOUSEMOTION:
      id = event.motion.windowID;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      id = event.button.windowID;
      break;
    case SDL_MOUSEWHEEL:
      id = event.wheel.windowID;
      break;
    default:
      return false;
  }
  return id != 0 && id != SDL_GetWindowID(surface.Handle());
}

// `SDL_WINDOW_FULLSCREEN_DESKTOP` includes the bit of `SDL_WINDOW_FULLSCREEN`, so asking for the
// latter finds both.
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
  // Steps from the last deadline, so that small delays do not add up. At 60 frames a second, after
  // a deadline of 100 ms, work done at 105 ms sleeps until about 116.7 ms. Work done at 130 ms
  // moves the deadline there and does not sleep, so lost frames are not made up in a burst.
  nextFrame =
      std::max(nextFrame + std::chrono::nanoseconds(1s) / rate, std::chrono::steady_clock::now());
  std::this_thread::sleep_until(nextFrame);
}

}  // namespace engine
