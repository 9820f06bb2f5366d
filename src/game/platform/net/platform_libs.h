#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/prelude.h"

namespace skerwind {

/// Finds the game's window on a desktop and brings it to the front, through the desktop's own
/// libraries. Nothing in the game calls these; where the libraries are missing, as on every
/// system we ship on, each call throws `engine::NotSupportedError` naming the missing entry.
namespace PlatformLibs {

using WindowHandle = uintptr_t;  ///< Zero: no window.

/// A handle kept with what owns the window, which then lives at least until the call returns.
struct OwnedWindowHandle {
  std::shared_ptr<const void> owner;
  WindowHandle handle = 0;
};

/// The title that `GetWindowHandle` looks for.
inline std::string windowTitle = "Skerwind";

WindowHandle FindWindow(const char* className, const std::string& windowName);
/// Logs when no window has the configured title; returns the handle in every case.
WindowHandle GetWindowHandle();
uint32_t GetWindowThreadProcessId(WindowHandle window, uint32_t& processId);
uint32_t GetWindowThreadProcessId(WindowHandle window, void* processId);
uint32_t GetCurrentThreadId();
WindowHandle GetForegroundWindow();
bool AttachThreadInput(uint32_t attach, uint32_t attachTo, bool doAttach);
bool BringWindowToTop(WindowHandle window);
bool BringWindowToTop(const OwnedWindowHandle& window);
bool ShowWindow(WindowHandle window, uint32_t command);
/// Needs no library.
inline bool GetFocus() { return true; }

}  // namespace PlatformLibs
}  // namespace skerwind
