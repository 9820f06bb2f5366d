#pragma once

#include "game/prelude.h"

namespace skerwind {

/// A unit's periodic ticks, each with a random phase so that a crowd does not decide in the same
/// frame. A beat is true in one frame of each of its periods, for every reader of that frame.
class LazyBeats {
 public:
  /// `resolution` is how many phases a beat can take; the phase is drawn here.
  explicit LazyBeats(int resolution = 100);

  bool Hz8() { return Beat(8, last8); }
  bool Hz2() { return Beat(2, last2); }

 private:
  struct Last {
    int frame = -1;
    long period = -1;
    bool value = false;
  };

  bool Beat(float hertz, Last& last) const;

  float phase;  ///< 0..1 of a period.
  Last last8;
  Last last2;
};

}  // namespace skerwind
