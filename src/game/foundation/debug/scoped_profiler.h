#pragma once

#include <string_view>

namespace skerwind {

/// Names the work of the block that it lives in. No profiler listens, so it costs nothing.
class [[maybe_unused]] ScopedProfiler {
 public:
  ScopedProfiler(std::string_view name) {}
  /// `target` is the scene object that the work is for.
  template <class Target>
  ScopedProfiler(std::string_view name, const Target& target) {}
};

}  // namespace skerwind
