/*
 * Copies one channel of a wave as floats and measures its loudness, single frequencies and jumps.
 * An excerpt is never empty once constructed, which the divisions by its size rely on.
 */
#include "support/sound_measures.h"

#include <complex>
#include <numbers>

namespace test {
namespace {

// The floor keeps the logarithm away from zero.
float Decibels(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-10)); }

}  // namespace

Excerpt::Excerpt(const engine::Wave& wave, float from, float to, int channel) {
  const size_t end =
      std::min<size_t>(to * engine::kSampleRate, wave.samples.size() / wave.channels);
  for (size_t frame = from * engine::kSampleRate; frame < end; ++frame) {
    // Channels are interleaved: in stereo, frame 3 of channel 1 is sample 7.
    samples.push_back(wave.samples[frame * wave.channels + channel] / 32768.0f);
  }
  if (samples.empty()) throw std::logic_error("the excerpt lies beyond the sound");
}

float Excerpt::Level() const {
  double energy = 0;
  for (const float sample : samples) energy += sample * sample;
  return Decibels(std::sqrt(energy / samples.size()));
}

float Excerpt::Peak() const {
  const auto [lowest, highest] = std::ranges::minmax(samples);
  return Decibels(std::max(-lowest, highest));
}

float Excerpt::LevelAt(float hertz) const {
  const double step = 2 * std::numbers::pi * hertz / engine::kSampleRate;
  std::complex<double> sum;
  // Sums the samples against a turning unit vector. Over whole cycles, a sine of amplitude 0.5
  // sums to a quarter of the sample count; doubled and divided by the count, that is 0.5 again, or
  // about -6 dB.
  for (size_t i = 0; i < samples.size(); ++i) sum += std::polar(1.0, step * i) * double{samples[i]};
  return Decibels(2 * std::abs(sum) / samples.size());
}

float Excerpt::LargestJump() const {
  float jump = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    jump = std::max(jump, std::abs(samples[i] - samples[i - 1]));
  }
  return jump;
}

}  // namespace test
