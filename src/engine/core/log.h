#pragma once

#include <fmt/format.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// The game's log. Any thread may write to it.
namespace Log {

using Sink = std::function<void(LogLevel, std::string_view)>;

void Write(LogLevel level, std::string_view message);

/// Sends every line to `sink` and returns the sink that had them. The first prints to stderr.
/// A sink is called under the log's lock, so one line at a time.
Sink SetSink(Sink sink);

/// Errors written since the program started.
int ErrorCount();

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

/// Logs a caught exception as an error. `where` says what was running.
void Exception(const std::exception& exception, std::string_view where = {});

}  // namespace Log

/// Throws a `std::runtime_error` with a formatted message.
template <class... Args>
[[noreturn]] void Fail(fmt::format_string<Args...> format, Args&&... args) {
  throw std::runtime_error(fmt::format(format, std::forward<Args>(args)...));
}

/// Throws a `std::logic_error` when `condition` is false, in every build.
inline void Assert(bool condition, const char* message = "Assertion failed") {
  if (!condition) throw std::logic_error(message);
}

/// Runs `action`. What it throws is logged instead of passed on, and gives false.
template <class Action>
bool Guarded(std::string_view where, Action&& action) {
  try {
    action();
    return true;
  } catch (const std::exception& exception) {
    Log::Exception(exception, where);
    return false;
  }
}

}  // namespace engine
