/*
 * Lines from any thread pass through one shared state, which counts errors and hands lines to the
 * current sink under a lock.
 */
#include "engine/core/log.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace engine::Log {
namespace {

void PrintToStderr(LogLevel level, std::string_view message) {
  const char* prefix = level == LogLevel::Error     ? "error: "
                       : level == LogLevel::Warning ? "warning: "
                                                    : "";
  fmt::print(stderr, "{}{}\n", prefix, message);
}

struct LogState {
  // Recursive, so that a sink may itself log on the same thread without deadlock.
  std::recursive_mutex mutex;
  Sink sink = PrintToStderr;
  std::atomic<int> errors = 0;
};

LogState& State() {
  // Never destroyed: destructors of statics may still have something to say.
  static LogState* state = new LogState;
  return *state;
}

}  // namespace

void Write(LogLevel level, std::string_view message) {
  // Counted outside the lock, hence the atomic, and even if an empty sink then drops the line.
  if (level == LogLevel::Error) ++State().errors;
  const std::scoped_lock lock(State().mutex);
  if (State().sink) State().sink(level, message);
}

Sink SetSink(Sink sink) {
  const std::scoped_lock lock(State().mutex);
  return std::exchange(State().sink, std::move(sink));
}

int ErrorCount() { return State().errors; }

void Exception(const std::exception& exception, std::string_view where) {
  // An empty `where` leaves the message without a colon.
  Error("{}{}{}", where, where.empty() ? "" : ": ", exception.what());
}

}  // namespace engine::Log
