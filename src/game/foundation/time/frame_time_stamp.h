/*
 * Keeps a frame number with the scaled and the unscaled time of the same moment, so that its age
 * can be asked on whichever clock suits the caller.
 */
#pragma once

#include <string>

#include "engine/core/time.h"
#include "engine/math/scalar.h"
#include "game/prelude.h"

namespace skerwind {

/// A moment on all three clocks.
struct FrameTimeStamp {
  static FrameTimeStamp Now() { return {Time::Frame(), Time::Now(), Time::UnscaledNow()}; }
  static constexpr FrameTimeStamp Zero() { return {}; }
  static constexpr FrameTimeStamp Infinity() { return {kMaxInt, kInfinity, kInfinity}; }
  static constexpr FrameTimeStamp NegativeInfinity() { return {-kMaxInt, -kInfinity, -kInfinity}; }

  /// Stops at the largest int, so that `NegativeInfinity` stays long ago.
  int FramesSince() const;
  // Gives plus infinity for `NegativeInfinity` and minus infinity for `Infinity`, so comparisons
  // with a delay need no special case.
  float TimeSince() const { return Time::Now() - time; }
  float UnscaledTimeSince() const { return Time::UnscaledNow() - unscaledTime; }
  bool IsThisFrame() const { return frameCount == Time::Frame(); }

  // Subtracts clock by clock. The result is a span, not a moment, so the `Since` methods have no
  // meaning on it.
  FrameTimeStamp operator-(const FrameTimeStamp& other) const {
    return {frameCount - other.frameCount, time - other.time, unscaledTime - other.unscaledTime};
  }

  std::string ToString() const;

  int frameCount = 0;
  float time = 0;
  float unscaledTime = 0;
};

}  // namespace skerwind
