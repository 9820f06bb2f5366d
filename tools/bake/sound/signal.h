#pragma once

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/wave.h"

namespace bake {

inline constexpr float kRate = engine::kSampleRate;
inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTurn = 2 * kPi;

inline int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
inline float FromDecibels(float decibels) { return std::pow(10.0f, decibels / 20); }
inline float FromSemitones(float semitones) { return std::exp2(semitones / 12); }

/// The factor for each frame that makes a sound fall by 60 decibels in `seconds`.
inline double DecayPerFrame(float seconds) { return std::pow(0.001, 1.0 / (seconds * kRate)); }

/// Stereo sound in the making. Both channels always have the same length.
struct Signal {
  using Channel = std::vector<float>;
  std::array<Channel, 2> channels;

  static Signal Centred(const Channel& mono) { return {{mono, mono}}; }

  int Length() const { return static_cast<int>(channels[0].size()); }
  float Seconds() const { return Length() / kRate; }
  float Peak() const;

  void Resize(int frames);
  void Scale(float factor);
  /// Scales the signal, unless it is silent, so that its peak is `peak`.
  void Normalise(float peak);
  /// Adds `other` from frame `start` on, growing to hold it.
  void Mix(const Signal& other, int start);

  /// Multiplies each frame by `gainAt(seconds)`, which is called once a frame and in order.
  template <class Gain>
  void Shape(Gain gainAt) {
    for (int frame = 0; frame < Length(); ++frame) {
      const float gain = gainAt(frame / kRate);
      for (Channel& channel : channels) channel[frame] *= gain;
    }
  }

  /// Fades both ends, at constant power where two such fades overlap.
  void Fade(float inSeconds, float outSeconds);
};

}  // namespace bake
