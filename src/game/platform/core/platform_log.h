#pragma once

#include <fmt/format.h>

#include "game/prelude.h"

/// The platform layer's log. Only errors are written; the other levels are for a debug
/// configuration, and are checked at compile time but cost nothing.
namespace skerwind::platform::Debug {

constexpr bool IsDebug() { return false; }
constexpr bool ShowInfoPlus() { return false; }

void WriteError(std::string_view line);

/// Writes the line on the main thread in the next frame, naming the calling thread. With no
/// platform manager to carry it there, it is written at once.
void PostError(std::string_view line);

template <class... Args>
void LogError(fmt::format_string<Args...> message, Args&&... args) {
  WriteError(fmt::format(message, std::forward<Args>(args)...));
}

template <class... Args>
void LogWarning(fmt::format_string<Args...> message, Args&&... args) {}

template <class... Args>
void LogInfo(fmt::format_string<Args...> message, Args&&... args) {}

template <class... Args>
void ThreadLogError(fmt::format_string<Args...> message, Args&&... args) {
  PostError(fmt::format(message, std::forward<Args>(args)...));
}

template <class... Args>
void ThreadLogWarning(fmt::format_string<Args...> message, Args&&... args) {}

template <class... Args>
void ThreadLogInfo(fmt::format_string<Args...> message, Args&&... args) {}

}  // namespace skerwind::platform::Debug
