/*
 * Builds a reverb tail and adds it to the dry sound. AddReverb smears a lengthened copy of the
 * signal with Diffuse, sends it through the feedback network in Echoes, scales the result by the
 * energy of the dry signal and mixes it in. What Echoes returns holds no dry sound.
 */
#include "bake/sound/reverb.h"

namespace bake {
namespace {

// The lengths share no factor, so round trips through different lines seldom coincide.
constexpr int kLineFrames[] = {1087, 1283, 1511, 1777, 2053, 2381, 2741, 3163};
constexpr int kLines = std::size(kLineFrames);
constexpr int kDiffuserFrames[] = {142, 107, 379, 277};
constexpr float kDiffusion = 0.65f;
constexpr float kDullness = 0.35f;

class DelayLine {
 public:
  explicit DelayLine(int frames) : samples(frames) {}

  // Has to be read before Push, which overwrites this sample.
  float Oldest() const { return samples[next]; }
  void Push(float sample) {
    samples[next] = sample;
    if (++next == samples.size()) next = 0;
  }

 private:
  std::vector<float> samples;
  std::size_t next = 0;
};

/// Smears each click into a burst, so that the first echoes are not heard one by one.
void Diffuse(Signal::Channel& channel) {
  for (const int frames : kDiffuserFrames) {
    DelayLine line(frames);
    for (float& sample : channel) {
      const float fed = sample + kDiffusion * line.Oldest();
      sample = line.Oldest() - kDiffusion * fed;
      line.Push(fed);
    }
  }
}

/// A network of delay lines that feed each other through a reflection, which loses no energy.
Signal Echoes(const Signal& input, float seconds) {
  std::vector<DelayLine> lines(std::begin(kLineFrames), std::end(kLineFrames));
  float keep[kLines];
  // A longer line loses more at each pass, so that all lines die away equally fast.
  for (int i = 0; i < kLines; ++i) keep[i] = std::pow(DecayPerFrame(seconds), kLineFrames[i]);

  Signal echoes;
  echoes.Resize(input.Length());
  float heard[kLines] = {};
  for (int frame = 0; frame < input.Length(); ++frame) {
    float sum = 0;
    for (int i = 0; i < kLines; ++i) {
      heard[i] += (1 - kDullness) * (keep[i] * lines[i].Oldest() - heard[i]);
      sum += heard[i];
    }
    for (int i = 0; i < kLines; ++i) {
      const float sign = i & 2 ? -1 : 1;
      // A lone 1 among the eight lines comes back as one 0.75 and seven -0.25, whose squares again
      // add up to 1.
      lines[i].Push(heard[i] - sum * 2 / kLines + sign * input.channels[i % 2][frame]);
      echoes.channels[i % 2][frame] += heard[i];
    }
  }
  return echoes;
}

double Energy(const Signal& signal) {
  double energy = 0;
  for (const Signal::Channel& channel : signal.channels) {
    for (const float sample : channel) energy += sample * sample;
  }
  return energy;
}

}  // namespace

void AddReverb(Signal& signal, float seconds, float wet) {
  Signal diffused = signal;
  diffused.Resize(signal.Length() + Frames(seconds));
  for (Signal::Channel& channel : diffused.channels) Diffuse(channel);
  Signal echoes = Echoes(diffused, seconds);
  // Echoes of silence have no energy to divide by.
  if (const double energy = Energy(echoes); energy > 0) {
    echoes.Scale(wet * std::sqrt(Energy(signal) / energy));
  }
  signal.Mix(echoes, 0);
}

}  // namespace bake
