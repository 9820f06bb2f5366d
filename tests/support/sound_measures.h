#pragma once

#include "engine/audio/wave.h"

namespace test {

/// One channel of a stretch of sound, with full scale as 1.
class Excerpt {
 public:
  /// `to` may lie beyond the end.
  explicit Excerpt(const engine::Wave& wave, float from = 0, float to = 1e3f, int channel = 0);

  // In dBFS; silence gives -200.
  float Level() const;
  float Peak() const;
  /// The amplitude of one frequency.
  float LevelAt(float hertz) const;

  /// The largest step from one sample to the next.
  float LargestJump() const;

  std::vector<float> samples;
};

}  // namespace test
