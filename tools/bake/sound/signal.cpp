/*
 * Carries out the operations on a whole stereo signal. Those that alter it treat both channels
 * alike, which keeps their lengths equal.
 */
#include "bake/sound/signal.h"

#include <algorithm>

namespace bake {

float Signal::Peak() const {
  float peak = 0;
  for (const Channel& channel : channels) {
    for (const float sample : channel) peak = std::max(peak, std::abs(sample));
  }
  return peak;
}

void Signal::Resize(int frames) {
  for (Channel& channel : channels) channel.resize(frames);
}

void Signal::Scale(float factor) {
  Shape([factor](float) { return factor; });
}

void Signal::Normalise(float peak) {
  if (const float present = Peak(); present > 0) Scale(peak / present);
}

void Signal::Mix(const Signal& other, int start) {
  // Never shrinks the signal, and new frames are silent. `start` must not be negative.
  Resize(std::max(Length(), start + other.Length()));
  for (std::size_t side = 0; side < channels.size(); ++side) {
    for (int frame = 0; frame < other.Length(); ++frame) {
      channels[side][start + frame] += other.channels[side][frame];
    }
  }
}

void Signal::Fade(float inSeconds, float outSeconds) {
  const int in = std::min(Frames(inSeconds), Length());
  const int out = std::min(Frames(outSeconds), Length());
  for (Channel& channel : channels) {
    // Halfway the gain is 0.707, whose square is a half, so two crossing fades add up to full
    // power. With `in` 0 nothing is divided.
    for (int i = 0; i < in; ++i) channel[i] *= std::sin(kPi / 2 * i / in);
    for (int i = 0; i < out; ++i) channel[Length() - 1 - i] *= std::sin(kPi / 2 * i / out);
  }
}

}  // namespace bake
