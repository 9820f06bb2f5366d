#include "engine/host/window/gl_surface.h"

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/gfx/gpu/gpu.h"
#include "engine/input/clipboard.h"

namespace engine {
namespace {

std::string SystemClipboardText() {
  char* text = SDL_GetClipboardText();
  std::string copy = text ? text : "";
  SDL_free(text);
  return copy;
}

void SetSystemClipboardText(std::string_view text) {
  SDL_SetClipboardText(std::string(text).c_str());
}

/// With no display, SDL falls back on a driver that shows nothing.
bool FellBackToNoDisplay() {
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return (driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
         (!asked || driver != asked);
}

}  // namespace

GlSurface::Library::Library(Kind kind) {
  if (kind == Kind::OffScreen) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  } else if (!std::getenv("XDG_RUNTIME_DIR") && !std::getenv("WAYLAND_DISPLAY")) {
    // Wayland cannot be there, and looking for it would print a misleading error.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || FellBackToNoDisplay()) {
    SDL_Quit();
    Fail("There is no display to open a window on.");
  }
  // Off screen there is no system to share a clipboard with.
  if (kind != Kind::OffScreen) Clipboard::UseSystem(&SystemClipboardText, &SetSystemClipboardText);
}

GlSurface::Library::~Library() {
  Clipboard::UseSystem(nullptr, nullptr);
  SDL_Quit();
}

/// A hidden window of a pixel, for a context of its own that shares the device's textures, current
/// on a thread that runs the jobs given to it in turn. A job that comes once it ends is dropped.
struct GlSurface::Helper {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  bool ending = false;
  std::thread thread;

  /// Null where the driver gives no second context. The device's context stays current.
  static std::unique_ptr<Helper> Make(SDL_Window* deviceWindow, SDL_GLContext device) {
    auto helper = std::make_unique<Helper>();
    helper->window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!helper->window) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    helper->context = SDL_GL_CreateContext(helper->window);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    SDL_GL_MakeCurrent(deviceWindow, device);
    if (!helper->context) return nullptr;
    helper->thread = std::thread([own = helper.get()] { own->Run(); });
    return helper;
  }

  ~Helper() {
    {
      const std::lock_guard hold(mutex);
      ending = true;
    }
    wake.notify_one();
    if (thread.joinable()) thread.join();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
  }

  void Post(std::function<void()> job) {
    {
      const std::lock_guard hold(mutex);
      if (ending) return;
      jobs.push_back(std::move(job));
    }
    wake.notify_one();
  }

  void Run() {
    // Without its context a job is dropped unrun, as its giver expects of a device without help.
    const bool current = SDL_GL_MakeCurrent(window, context) == 0;
    std::unique_lock lock(mutex);
    while (true) {
      wake.wait(lock, [this] { return ending || !jobs.empty(); });
      if (ending) break;
      std::function<void()> job = std::move(jobs.front());
      jobs.pop_front();
      lock.unlock();
      if (current) job();
      job = nullptr;
      lock.lock();
    }
    std::deque<std::function<void()>> dropped;
    dropped.swap(jobs);
    lock.unlock();
    dropped.clear();
    if (current) SDL_GL_MakeCurrent(window, nullptr);
    // The library keeps what it knows of this thread (its current context, its last error) in
    // room of its own, which it lets go only for threads that it made itself.
    SDL_TLSCleanup();
  }
};

GlSurface::GlSurface(Kind kind, const char* title, Vec2Int size)
    : library(kind), window(nullptr, SDL_DestroyWindow), context(nullptr, SDL_GL_DeleteContext) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
    SDL_GL_SetAttribute(channel, 8);
  }
  window.reset(
      SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (window) context.reset(SDL_GL_CreateContext(window.get()));
  if (!context) Fail("The graphics driver does not offer OpenGL ES 3 ({}).", SDL_GetError());
  Gpu::Attach();
  // On screen a second window, even a hidden one, is one more for the desktop and its window
  // manager to see, and for the player to be asked to close.
  if (kind == Kind::OffScreen) helper = Helper::Make(window.get(), context.get());
  if (helper) {
    Gpu::AttachHelper(
        [own = helper.get()](std::function<void()> job) { own->Post(std::move(job)); });
  }
}

GlSurface::~GlSurface() {
  Gpu::AttachHelper({});
  helper.reset();
  Gpu::Detach();
}

void OpenOffScreenDevice() {
  if (Gpu::IsAttached()) return;
  static const GlSurface surface(GlSurface::Kind::OffScreen, "", {1, 1});
}

}  // namespace engine

#if __has_feature(address_sanitizer)
// What the graphics driver keeps for good would look leaked once it is unloaded, so it stays.
extern "C" int dlclose(void*) { return 0; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
