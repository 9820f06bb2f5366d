#pragma once

#include <cstdint>
#include <string_view>

namespace skerwind {

/// Names a long set-up step. Nothing is timed or reported, so it costs nothing.
class [[maybe_unused]] ScopedStopwatch {
 public:
  ScopedStopwatch(std::string_view name) {}
  /// `target` is the scene object that the work is for, or nullptr.
  template <class Target>
  ScopedStopwatch(std::string_view name, const Target& target, float minMilliseconds = 0) {}

  float ElapsedMS() const { return 0; }

  /// A tick is 100 nanoseconds.
  static float GetMs(std::int64_t ticks) {
    constexpr double kTicksPerMillisecond = 10'000;
    return static_cast<float>(ticks / kTicksPerMillisecond);
  }
};

}  // namespace skerwind
