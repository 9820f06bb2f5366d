#pragma once

#include "game/prelude.h"

namespace skerwind {

/// A unit's own clock of periodic ticks, offset by a random phase so that hundreds of units do not
/// all think in the same frame. A beat is true in the frame that crossed one of its period's
/// boundaries: at most once a boundary, every frame when frames are longer than the period, never
/// while paused.
class LazyBeats {
 public:
  /// The phase is drawn here: up to `range` seconds.
  explicit LazyBeats(float range);

  /// `period` in seconds.
  bool GetBeat(float period) const;

  bool EveryOtherSecond() const { return GetBeat(2); }
  bool EverySecond() const { return GetBeat(1); }
  bool EveryHalfSecond() const { return GetBeat(0.5f); }
  bool EveryQuarterSecond() const { return GetBeat(0.25f); }
  bool Hz1() const { return GetBeat(1); }
  bool Hz2() const { return GetBeat(0.5f); }
  bool Hz4() const { return GetBeat(0.25f); }
  bool Hz8() const { return GetBeat(0.125f); }
  bool Hz16() const { return GetBeat(0.0625f); }
  bool Hz32() const { return GetBeat(0.03125f); }

  float offset;  ///< Seconds.

 private:
  /// The clock's reading at the frame before this one.
  double Previous(float now, float dt) const;

  mutable float seenNow = -1;
  mutable double previous = 0;
};

}  // namespace skerwind
