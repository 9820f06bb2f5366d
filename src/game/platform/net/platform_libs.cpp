/*
 * Calls window and thread functions of user32.dll and kernel32.dll through entries that are looked
 * up by name at run time. Each wrapper hands its entry to Bound with the function's signature and
 * turns int results into bool where the caller wants a yes or no. GetWindowHandle builds on
 * FindWindow.
 */
#include "game/platform/net/platform_libs.h"

#include "engine/host/native_entry.h"
#include "game/platform/core/platform_log.h"

namespace skerwind::PlatformLibs {
namespace {

constexpr const char* kUser = "user32.dll";
constexpr const char* kKernel = "kernel32.dll";

/// Each entry is looked up on its first call and kept once found.
template <class Function>
Function* Bound(NativeEntry& entry) {
  // The cast is unchecked: the signature a wrapper names must match the library function's own, or
  // the call is undefined.
  return reinterpret_cast<Function*>(entry.Address());
}

NativeEntry findWindow(kUser, "FindWindow");
NativeEntry getWindowThreadProcessId(kUser, "GetWindowThreadProcessId");
NativeEntry getCurrentThreadId(kKernel, "GetCurrentThreadId");
NativeEntry getForegroundWindow(kUser, "GetForegroundWindow");
NativeEntry attachThreadInput(kUser, "AttachThreadInput");
NativeEntry bringWindowToTop(kUser, "BringWindowToTop");
NativeEntry showWindow(kUser, "ShowWindow");

}  // namespace

// A null className matches a window of any class, so only the title decides.
WindowHandle FindWindow(const char* className, const std::string& windowName) {
  return Bound<WindowHandle(const char*, const char*)>(findWindow)(className, windowName.c_str());
}

WindowHandle GetWindowHandle() {
  const WindowHandle handle = FindWindow(nullptr, windowTitle);
  if (handle == 0) platform::Debug::LogError("[SU] Failed find window: {0}", handle);
  return handle;
}

uint32_t GetWindowThreadProcessId(WindowHandle window, uint32_t& processId) {
  return Bound<uint32_t(WindowHandle, uint32_t*)>(getWindowThreadProcessId)(window, &processId);
}

// Passes the pointer through as it is, so null serves a caller who wants only the returned thread
// id.
uint32_t GetWindowThreadProcessId(WindowHandle window, void* processId) {
  return Bound<uint32_t(WindowHandle, void*)>(getWindowThreadProcessId)(window, processId);
}

uint32_t GetCurrentThreadId() { return Bound<uint32_t()>(getCurrentThreadId)(); }

WindowHandle GetForegroundWindow() { return Bound<WindowHandle()>(getForegroundWindow)(); }

bool AttachThreadInput(uint32_t attach, uint32_t attachTo, bool doAttach) {
  return Bound<int(uint32_t, uint32_t, int)>(attachThreadInput)(attach, attachTo, doAttach) != 0;
}

bool BringWindowToTop(WindowHandle window) {
  return Bound<int(WindowHandle)>(bringWindowToTop)(window) != 0;
}

bool BringWindowToTop(const OwnedWindowHandle& window) {
  // The copy holds the owner for the length of the call.
  const std::shared_ptr<const void> owner = window.owner;
  return BringWindowToTop(window.handle);
}

// The result tells whether the window was visible before the call, not whether the call succeeded.
bool ShowWindow(WindowHandle window, uint32_t command) {
  return Bound<int(WindowHandle, uint32_t)>(showWindow)(window, command) != 0;
}

}  // namespace skerwind::PlatformLibs
