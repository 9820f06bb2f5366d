/*
 * Makes the raw sound of a layer: noise, an oscillator, a struck body or a plucked string. Noise
 * and Tone could go on for ever and get their length from EndlessLength, while Strike and Pluck
 * last for their `ring`. Random numbers come from the dice of the take, and transposition is
 * applied wherever there is a pitch.
 */
#include "bake/sound/sources.h"

#include <complex>

namespace bake {
namespace {

constexpr float kHighestPartial = 18000;

/// The frames of a source that would go on for ever: its `length`, or until it has died away.
int EndlessLength(Recipe& layer, const Take& take) {
  // Without a `length`, a decay outranks take.seconds: attack 0.1 and decay 0.4 give half a
  // second. If there is a `length`, it is only looked for here, and the frames come from
  // take.seconds.
  if (!layer.Find("length") && layer.Find("decay")) {
    const float attack = layer.Number("attack", 0, take.dice);
    return Frames(attack + layer.Positive("decay", 0, take.dice));
  }
  if (take.seconds <= 0) layer.Fail("this layer needs a length or a decay");
  return Frames(take.seconds);
}

/// Noise is coloured by summing one-pole lowpass filters of it.
struct Pole {
  // Each frame a filter keeps `keep` of its state and adds `weight` of new noise. A `keep` of 0
  // leaves the noise white, one near 1 leaves mostly low sound, and it must stay below 1 for the
  // state to settle.
  float keep, weight;
};

Signal::Channel ColouredNoise(const std::vector<Pole>& poles, int frames, Dice& dice) {
  Signal::Channel noise(frames);
  std::vector<float> states(poles.size());
  for (float& sample : noise) {
    // One draw feeds all the poles, so their outputs add up as a single filter would.
    const float white = dice.Signed();
    for (std::size_t i = 0; i < poles.size(); ++i) {
      states[i] = poles[i].keep * states[i] + poles[i].weight * white;
      sample += states[i];
    }
  }
  return noise;
}

/// Rounds off a jump at phase 0, which would otherwise alias.
float JumpCorrection(float phase, float step) {
  // `step` is the part of a cycle that passes in a frame, so only the frames next to the jump are
  // altered. At phase 0 this gives -1, and Saw yields 0, midway between its ends, instead of -1.
  if (phase < step) return -std::pow(1 - phase / step, 2.0f);
  if (phase > 1 - step) return std::pow(1 + (phase - 1) / step, 2.0f);
  return 0;
}

// The sine and the triangle have no jump and ignore the step, but take it to fit the table in
// Tone.
float Sine(float phase, float) { return std::sin(kTurn * phase); }
float Triangle(float phase, float) { return std::asin(std::sin(kTurn * phase)); }
float Saw(float phase, float step) { return 2 * phase - 1 - JumpCorrection(phase, step); }
float Square(float phase, float step) {
  // Two saws half a cycle apart differ by a constant: at phase 0.25 by -0.5 - 0.5 = -1, at 0.75 by
  // 0.5 + 0.5 = 1.
  return Saw(phase, step) - Saw(std::fmod(phase + 0.5f, 1.0f), step);
}

/// One way in which a body rings, relative to its pitch and decay.
struct Mode {
  // Struck at 200 hertz with a ring of 2 seconds, the mode {1.58, .6, .7} sounds at 316 hertz and
  // falls by 60 decibels in 1.4 seconds.
  float ratio, gain, life;
};

// clang-format off
const std::map<std::string, std::vector<Mode>> kMaterials = {
    {"wood", {{1, 1, 1}, {1.47f, .35f, .6f}, {2.09f, .45f, .5f}, {2.56f, .5f, .45f},
              {3.7f, .3f, .3f}, {4.9f, .22f, .22f}, {6.8f, .12f, .15f}}},
    {"bar", {{1, 1, 1}, {3.99f, .3f, .3f}, {9.6f, .1f, .12f}}},
    {"stone", {{1, .8f, 1}, {1.62f, 1, .8f}, {2.31f, .7f, .7f}, {3.05f, .8f, .5f},
               {4.13f, .5f, .4f}, {5.4f, .4f, .3f}}},
    {"iron", {{1, .7f, 1}, {1.013f, .4f, .9f}, {1.58f, .6f, .7f}, {2.24f, .7f, .8f},
              {2.76f, 1, .7f}, {3.37f, .5f, .5f}, {4.11f, .6f, .45f}, {5.4f, .7f, .4f},
              {6.72f, .4f, .3f}, {8.93f, .35f, .2f}}},
    {"coin", {{1, 1, 1}, {1.006f, .6f, .9f}, {1.73f, .5f, .6f}, {2.33f, .7f, .7f},
              {2.345f, .4f, .6f}, {3.91f, .3f, .35f}, {4.11f, .3f, .3f}}},
    {"bell", {{.5f, .5f, 1}, {1, 1, .8f}, {1.003f, .4f, .8f}, {1.19f, .55f, .6f}, {1.5f, .25f, .4f},
              {2, .7f, .45f}, {2.51f, .2f, .25f}, {3.01f, .3f, .2f}, {4.1f, .15f, .12f}}},
    {"skin", {{1, 1, 1}, {1.59f, .6f, .6f}, {2.14f, .4f, .45f}, {2.3f, .3f, .4f}, {2.65f, .25f, .3f},
              {2.92f, .2f, .25f}, {3.5f, .15f, .2f}, {4.15f, .1f, .15f}}}};
// clang-format on

std::vector<Mode> ModesOf(const Value& material, Dice& dice) {
  if (!material.IsList()) return material.OneOf(kMaterials);
  std::vector<Mode> modes;
  for (const Value& mode : material.Items()) {
    const std::vector<Value> parts = mode.Items();
    // A single mode still needs the outer list, as in [[1, 1, 1]].
    if (parts.size() != 3) mode.Fail("a mode is [ratio, gain, life]");
    modes.push_back({parts[0].Number(dice), parts[1].Number(dice), parts[2].Number(dice)});
  }
  return modes;
}

void AddRinging(Signal::Channel& out, float hertz, float gain, float seconds) {
  // Multiplying by this turns the state by one frame's angle and shrinks it by one frame's decay,
  // which saves a sine and a power per frame. The state starts out real, so the imaginary part
  // that is heard begins at 0, without a click.
  const std::complex<double> turn = std::polar(DecayPerFrame(seconds), 1.0 * kTurn * hertz / kRate);
  std::complex<double> state = gain;
  // After twice the decay time the mode is 120 decibels down, and the rest of the body is left as
  // it is.
  const int frames = std::min<int>(out.size(), Frames(2 * seconds));
  for (int frame = 0; frame < frames; ++frame, state *= turn) out[frame] += state.imag();
}

}  // namespace

Signal Noise(const Value& colour, Recipe& layer, const Take& take) {
  static const std::map<std::string, std::vector<Pole>> kColours = {
      {"white", {{0, 1}}},
      {"pink", {{0.99765f, 0.099f}, {0.963f, 0.2965f}, {0.57f, 1.0527f}, {0, 0.1848f}}},
      {"brown", {{0.99f, 1}}}};
  const std::vector<Pole>& poles = colour.OneOf(kColours);
  const int frames = EndlessLength(layer, take);
  Signal signal = Signal::Centred(ColouredNoise(poles, frames, take.dice));
  // A second draw makes the sides independent. It uses the same `frames`, since both channels must
  // be equally long.
  if (layer.Flag("wide")) signal.channels[1] = ColouredNoise(poles, frames, take.dice);
  return signal;
}

Signal Tone(const Value& shape, Recipe& layer, const Take& take) {
  constexpr float kRoughnessRate = 70;
  static const std::map<std::string, float (*)(float, float)> kShapes = {
      {"sine", Sine}, {"triangle", Triangle}, {"saw", Saw}, {"square", Square}};
  const auto wave = shape.OneOf(kShapes);
  Signal::Channel tone(EndlessLength(layer, take));
  const float seconds = tone.size() / kRate;
  // A pitch contour without times is spread over the length the tone really has.
  const Contour pitch = layer.Get("pitch").Over(seconds, take.dice);
  const float vibrato = layer.Number("vibrato", 0, take.dice);
  const float vibratoRate = layer.Number("vibratoRate", 5.5f, take.dice);
  const float rough = layer.Number("rough", 0, take.dice);
  const Contour roughness = Contour::Wandering(kRoughnessRate, seconds, take.dice);

  float phase = 0;
  for (std::size_t frame = 0; frame < tone.size(); ++frame) {
    const float time = frame / kRate;
    const float bend = vibrato * std::sin(kTurn * vibratoRate * time) + rough * roughness.At(time);
    const float step = pitch.At(time) * FromSemitones(take.transpose + bend) / kRate;
    tone[frame] = wave(phase, step);
    // Adding up steps keeps the wave continuous while the pitch moves. The wrap keeps the phase
    // below 1, as JumpCorrection expects.
    phase = std::fmod(phase + step, 1.0f);
  }
  return Signal::Centred(tone);
}

Signal Strike(const Value& material, Recipe& layer, const Take& take) {
  const float pitch = layer.Positive("pitch", 0, take.dice) * FromSemitones(take.transpose);
  const float ring = layer.Positive("ring", 0, take.dice);
  // Hardness 1 leaves the gains of the modes alone, and less weakens the high ones: at 0.5 the
  // exponent is -1, and a mode of ratio 4 keeps a quarter of its gain.
  const float hardness = layer.Number("hardness", 0.7f, take.dice);
  Signal::Channel body(Frames(ring));
  for (const Mode& mode : ModesOf(material, take.dice)) {
    // No two blows land on the same spot, so each finds the modes in other proportions.
    const float gain =
        mode.gain * take.dice.Between(0.7f, 1) * std::pow(mode.ratio, 2 * hardness - 2);
    // Tested after the gain is drawn, so that a mode left out for its pitch does not change the
    // number of draws.
    if (pitch * mode.ratio < kHighestPartial) {
      AddRinging(body, pitch * mode.ratio, gain, ring * mode.life);
    }
  }
  return Signal::Centred(body);
}

Signal Pluck(const Value& pitch, Recipe& layer, const Take& take) {
  const float period = kRate / (pitch.Number(take.dice) * FromSemitones(take.transpose));
  // Also refuses a pitch of 0. A period above 2 makes `delay` at least 1, so the loop below reads
  // only frames already written.
  if (!(period > 2 && period < kRate)) pitch.Fail("no string has this pitch");
  const float ring = layer.Positive("ring", 0, take.dice);
  const float hardness = layer.Number("hardness", 0.7f, take.dice);
  // The loss of one whole round trip, halved because the weights in the loop add up to 2.
  const float keep = std::pow(DecayPerFrame(ring), period) / 2;

  // Averaging two neighbours dulls the string at each round trip, and delays it half a frame.
  const int delay = static_cast<int>(period - 0.5f);
  // A period of 100.25 gives delay 99 and fraction 0.75. The weights 0.25, 1 and 0.75 then fall on
  // the frames 99, 100 and 101 back, whose weighted mean is 100.25, so the string stays in tune
  // between whole frames.
  const float fraction = period - 0.5f - delay;
  // The pluck is a burst of noise, white at hardness 1 and duller below. Its delay + 2 frames are
  // as far back as the first pass of the loop reaches.
  Signal::Channel string = ColouredNoise({{1 - hardness, 1}}, delay + 2, take.dice);
  // A very short ring must not cut into that burst.
  string.resize(std::max(Frames(ring), delay + 2));
  for (std::size_t frame = delay + 2; frame < string.size(); ++frame) {
    const float* past = &string[frame - delay];
    string[frame] = keep * ((1 - fraction) * past[0] + past[-1] + fraction * past[-2]);
  }
  return Signal::Centred(string);
}

}  // namespace bake
