/*
 * Works out a stamp's age in frames and prints its three clocks.
 */
#include "game/foundation/time/frame_time_stamp.h"

#include <algorithm>

#include "engine/core/compose.h"

namespace skerwind {

// Frame 10 less `-kMaxInt` overflows an int, hence the 64 bits before the cap.
int FrameTimeStamp::FramesSince() const {
  return static_cast<int>(std::min<int64_t>(int64_t{Time::Frame()} - frameCount, kMaxInt));
}

std::string FrameTimeStamp::ToString() const {
  return Compose("{0:D5} {1:0.00}s ({2: 0.00}s)", frameCount, time, unscaledTime);
}

}  // namespace skerwind
