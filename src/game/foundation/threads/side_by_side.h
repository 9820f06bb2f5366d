#pragma once

#include <cstddef>
#include <functional>

namespace skerwind {

/// Runs `each(begin, end)` over the ranges of `[0, count)`, `grain` items at a time, on the
/// calling thread and a few helper threads that wait for such work, and returns once every range
/// is done. It is for work whose ranges write only their own items and read nothing that another
/// writes, so that what it makes is the same whichever thread takes which range. Nothing else in
/// the world may run meanwhile: the caller waits here. The first exception thrown is thrown again
/// here, after the other ranges have ended.
void SideBySide(size_t count, size_t grain, const std::function<void(size_t, size_t)>& each);

/// At most this many threads, the caller's among them, take the ranges.
inline constexpr size_t kSideBySideThreads = 4;

}  // namespace skerwind
