/*
 * Writes error lines to the log, either directly or through the manager's next update.
 */
#include "game/platform/core/platform_log.h"

#include <pthread.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "game/platform/core/base_platform_manager.h"

namespace skerwind::platform::Debug {
namespace {

std::string DescribeThisThread() {
  std::array<char, 16> name{};
  pthread_getname_np(pthread_self(), name.data(), name.size());
  return fmt::format("{} | {}", gettid(), name.data());
}

}  // namespace

void WriteError(std::string_view line) { Log::Write(LogLevel::Error, line); }

void PostError(std::string_view line) {
  // The thread is described now, because the queued write runs on the main thread. With no manager
  // to queue it, the line is written at once.
  const auto write = [text = fmt::format("[Thread: {}] | {}", DescribeThisThread(), line)] {
    WriteError(text);
  };
  if (!BasePlatformManager::AddToNextUpdate(write)) write();
}

}  // namespace skerwind::platform::Debug
