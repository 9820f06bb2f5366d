/*
 * Turns a rendered mix into the 16-bit wave that is saved. Master takes out the rumble, closes the
 * loop or trims the tail, and only then measures the level, so that the gain fits what will be
 * heard. The signal keeps two channels throughout, equal ones for mono, and Quantise drops the
 * second.
 */
#include "bake/sound/mastering.h"

#include <limits>
#include <numeric>

#include "bake/sound/filter.h"

namespace bake {
namespace {

constexpr float kRumbleHertz = 28;
constexpr float kCeilingDecibels = -2;
constexpr float kTailDecibels = -58;
constexpr float kTailFade = 0.015f;
constexpr float kGateDecibels = -15;
constexpr float kLoudnessWindow = 0.03f;

// The sum is not halved, since Master sets the level afterwards.
void MixToMono(Signal& signal) {
  auto& [left, right] = signal.channels;
  for (int frame = 0; frame < signal.Length(); ++frame) left[frame] += right[frame];
  right = left;
}

void RemoveRumble(Signal& signal) {
  constexpr float kSettlingSeconds = 0.1f;
  // Room for the filter to ring out; in a loop, this too is folded onto the start.
  signal.Resize(signal.Length() + Frames(kSettlingSeconds));
  for (Signal::Channel& channel : signal.channels) {
    Filter filter;
    filter.Tune(kRumbleHertz, Filter::kFlat);
    for (float& sample : channel) sample = filter.Step(sample).high;
  }
}

// A loop of 4 seconds with 5.1 rendered gets its last 1.1 added to its first 1.1. `frames` must be
// above zero.
void FoldIntoLoop(Signal& signal, int frames) {
  for (Signal::Channel& channel : signal.channels) {
    for (int frame = frames; frame < signal.Length(); ++frame) {
      channel[frame % frames] += channel[frame];
    }
  }
  signal.Resize(frames);
}

// Cuts where both sides have sunk 58 decibels below the peak, keeping up to 15 milliseconds more
// to fade over. In a silent signal nothing is below the floor of 0, so it keeps its length.
void TrimTail(Signal& signal) {
  const float floor = signal.Peak() * FromDecibels(kTailDecibels);
  const auto& [left, right] = signal.channels;
  int end = signal.Length();
  while (end > 1 && std::abs(left[end - 1]) < floor && std::abs(right[end - 1]) < floor) --end;
  signal.Resize(std::min(signal.Length(), end + Frames(kTailFade)));
  signal.Fade(0, kTailFade);
}

/// The RMS of the stretches that are not far below the loudest, so that pauses do not count.
float GatedLevel(const Signal& signal) {
  const int window = Frames(kLoudnessWindow);
  // One more than the whole windows, for the frames left over at the end.
  std::vector<double> powers(signal.Length() / window + 1);
  for (const Signal::Channel& channel : signal.channels) {
    for (int frame = 0; frame < signal.Length(); ++frame) {
      powers[frame / window] += channel[frame] * channel[frame] / (2.0 * window);
    }
  }
  // The gate is squared because it is compared with powers: -15 decibels is 0.178 in level but
  // 0.032 in power. The loudest window always passes it, so the mean has something to divide by.
  const double gate = std::ranges::max(powers) * std::pow(FromDecibels(kGateDecibels), 2);
  std::erase_if(powers, [gate](double power) { return power < gate; });
  return std::sqrt(std::accumulate(powers.begin(), powers.end(), 0.0) / powers.size());
}

engine::Wave Quantise(const Signal& signal, int channels) {
  engine::Wave wave{.channels = channels};
  wave.samples.reserve(signal.Length() * channels);
  for (int frame = 0; frame < signal.Length(); ++frame) {
    for (int side = 0; side < channels; ++side) {
      wave.samples.push_back(
          std::lround(signal.channels[side][frame] * std::numeric_limits<std::int16_t>::max()));
    }
  }
  return wave;
}

}  // namespace

engine::Wave Master(Signal signal, const Mastering& mastering) {
  if (!mastering.stereo) MixToMono(signal);
  RemoveRumble(signal);
  if (mastering.loopSeconds > 0) {
    FoldIntoLoop(signal, Frames(mastering.loopSeconds));
  } else {
    TrimTail(signal);
  }
  const float level = GatedLevel(signal);
  // Written as a negation so that a level that is not a number fails too.
  if (!(level > 0) || !std::isfinite(level)) throw std::runtime_error("nothing can be heard");
  // The smaller gain wins, so the peak ceiling goes before loudness: with a level of 0.1, a target
  // of 0.2 and a peak of 0.9, loudness asks for 2 but the ceiling allows 0.88. This also keeps
  // Quantise within 16 bits.
  signal.Scale(std::min(FromDecibels(mastering.loudness) / level,
                        FromDecibels(kCeilingDecibels) / signal.Peak()));
  return Quantise(signal, mastering.stereo ? 2 : 1);
}

}  // namespace bake
