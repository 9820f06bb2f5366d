#include "game/foundation/threads/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace skerwind {

void SideBySide(size_t count, size_t grain, const std::function<void(size_t, size_t)>& each) {
  if (count == 0) return;
  grain = std::max<size_t>(grain, 1);
  const size_t ranges = (count + grain - 1) / grain;
  const size_t threads = std::min(
      {kSideBySideThreads, ranges, std::max<size_t>(std::thread::hardware_concurrency(), 1)});
  if (threads <= 1) {
    each(0, count);
    return;
  }
  // Ranges are handed out in turn, so a thread that the system holds back leaves its share to
  // the others.
  std::atomic<size_t> next = 0;
  std::mutex failing;
  std::exception_ptr failure;
  const auto takeRest = [&] {
    for (size_t range = next++; range < ranges; range = next++) {
      try {
        each(range * grain, std::min(count, (range + 1) * grain));
      } catch (...) {
        const std::scoped_lock lock(failing);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  {
    std::vector<std::jthread> helpers;
    helpers.reserve(threads - 1);
    while (helpers.size() + 1 < threads) {
      // Without another thread the ranges are taken by those there are.
      try {
        helpers.emplace_back(takeRest);
      } catch (const std::system_error&) {
        break;
      }
    }
    takeRest();
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace skerwind
