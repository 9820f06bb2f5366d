#include "lab/hang_watch.h"

#include <fmt/format.h>

namespace lab {
namespace {

/// Far more than the slowest frame takes on a loaded machine under the sanitizers.
constexpr std::chrono::seconds kPatience(180);

}  // namespace

void HangWatch::Mark(bool isBusy) {
  const std::scoped_lock lock(mutex);
  busy = isBusy;
  ++marks;
}

void HangWatch::Watch(std::stop_token stop) {
  std::unique_lock lock(mutex);
  while (!stop.stop_requested()) {
    const uint64_t seen = marks;
    wake.wait_for(lock, stop, kPatience, [] { return false; });
    if (stop.stop_requested() || !busy || marks != seen) continue;
    fmt::print(stderr, "skerwind-lab: the game has hung for {} s\n", kPatience.count());
    std::_Exit(1);
  }
}

}  // namespace lab
