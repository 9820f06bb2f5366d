/*
 * Shapes a layer's raw signal in place, one effect after another. ApplyEffects looks up each
 * effect in the recipe and skips those not asked for; values that vary become contours over the
 * signal's length, which the helpers read frame by frame. All draws come from the take's one dice,
 * so changing the order of the calls changes the values drawn as well as the sound.
 */
#include "bake/sound/effects.h"

#include "bake/sound/filter.h"

namespace bake {
namespace {

using FilterOutput = float Filter::Outputs::*;

// Replaces the signal with one output of a filter whose frequency follows `hertz`, moved along
// with the take's transposition. Each channel has its own filter, because a filter remembers the
// frames before.
void Sweep(Signal& signal, FilterOutput output, const Contour& hertz, float q, const Take& take) {
  constexpr int kFramesPerTuning = 16;
  const float shift = FromSemitones(take.transpose);
  for (Signal::Channel& channel : signal.channels) {
    Filter filter;
    for (int frame = 0; frame < signal.Length(); ++frame) {
      // Tuning costs a tangent, so it is done once in 16 frames. Frame 0 is among them, so the
      // filter is tuned before its first step.
      if (frame % kFramesPerTuning == 0) filter.Tune(hertz.At(frame / kRate) * shift, q);
      channel[frame] = filter.Step(channel[frame]).*output;
    }
  }
}

// The filters run in series, so with both `highpass` and `lowpass` only what passes both is left.
void ApplyFilters(Signal& signal, Recipe& layer, const Take& take) {
  const auto sweep = [&](const Value& hertz, FilterOutput output, float q) {
    Sweep(signal, output, hertz.Over(signal.Seconds(), take.dice), q, take);
  };
  if (const Value* hertz = layer.Find("bandpass")) {
    sweep(*hertz, &Filter::Outputs::band, layer.Positive("q", 1.5f, take.dice));
  }
  if (const Value* hertz = layer.Find("lowpass")) {
    sweep(*hertz, &Filter::Outputs::low, layer.Positive("resonance", Filter::kFlat, take.dice));
  }
  if (const Value* hertz = layer.Find("highpass")) {
    sweep(*hertz, &Filter::Outputs::high, Filter::kFlat);
  }
}

/// Passes the signal through a man's mouth as it moves through `vowels`.
void ApplyVowels(Signal& signal, const Value& vowels, const Take& take) {
  constexpr int kFormants = 3;
  constexpr float kGains[kFormants] = {1, 0.7f, 0.35f};
  constexpr float kSharpness[kFormants] = {6, 10, 14};
  static const std::map<std::string, std::array<float, kFormants>> kVowels = {
      {"a", {730, 1090, 2440}}, {"e", {530, 1840, 2480}}, {"i", {290, 2250, 3010}},
      {"o", {500, 840, 2410}},  {"u", {320, 800, 2240}},  {"uh", {600, 1190, 2390}}};
  const std::vector<Value> items = vowels.Items();
  // The vowels are spread evenly from start to end: three over 2 seconds fall at 0, 1 and 2. A
  // single vowel divides by 1 instead of 0 and holds throughout.
  const float step = signal.Seconds() / std::max<std::size_t>(items.size() - 1, 1);
  Signal voiced;
  for (int formant = 0; formant < kFormants; ++formant) {
    Contour hertz;
    for (const Value& vowel : items) {
      hertz.points.emplace_back(step * hertz.points.size(), vowel.OneOf(kVowels)[formant]);
    }
    // Every formant filters a fresh copy of the source and the results are summed; in series, the
    // narrow bands would all but silence one another.
    Signal band = signal;
    Sweep(band, &Filter::Outputs::band, hertz, kSharpness[formant], take);
    band.Scale(kGains[formant]);
    voiced.Mix(band, 0);
  }
  signal = std::move(voiced);
}

// Bringing the peak to `drive` first makes the distortion independent of the incoming level: a
// drive of 0.3 peaks at 0.29, nearly unchanged, while 3 flattens its peaks to 0.995.
void ApplyDrive(Signal& signal, float drive) {
  signal.Normalise(drive);
  for (Signal::Channel& channel : signal.channels) {
    for (float& sample : channel) sample = std::tanh(sample);
  }
}

// Envelope, attack and decay multiply one another, so a layer may use them together.
void ApplyEnvelope(Signal& signal, Recipe& layer, Dice& dice) {
  if (const Value* levels = layer.Find("envelope")) {
    const Contour envelope = levels->Over(signal.Seconds(), dice);
    signal.Shape([&](float time) { return envelope.At(time); });
  }
  const float attack = layer.Number("attack", 0, dice);
  if (attack > 0) {
    const Contour rise{{{0, 0}, {attack, 1}}};
    signal.Shape([&](float time) { return rise.At(time); });
  }
  // The level is carried from call to call and starts falling once the attack is over, so the
  // times must come in rising order.
  if (layer.Find("decay")) {
    const double keep = DecayPerFrame(layer.Positive("decay", 0, dice));
    signal.Shape(
        [&, level = 1.0](float time) mutable { return time < attack ? 1 : level *= keep; });
  }
}

void ApplyFlutter(Signal& signal, Recipe& layer, Dice& dice) {
  const float decibels = layer.Number("flutter", 0, dice);
  if (decibels == 0) return;
  const float rate = layer.Positive("flutterRate", 0, dice);
  const Contour level = Contour::Wandering(rate, signal.Seconds(), dice);
  // The contour stays within -1 and 1, so a flutter of 6 moves the level between -6 and 6
  // decibels.
  signal.Shape([&](float time) { return FromDecibels(decibels * level.At(time)); });
}

// Keeps the power even across the field, as the squares of the two gains add up to 1: a pan of -1
// gives 1 and 0, the middle gives 0.707 on both sides.
void ApplyPan(Signal& signal, const Contour& pan) {
  for (int frame = 0; frame < signal.Length(); ++frame) {
    const float angle = (pan.At(frame / kRate) + 1) * kPi / 4;
    signal.channels[0][frame] *= std::cos(angle);
    signal.channels[1][frame] *= std::sin(angle);
  }
}

}  // namespace

void ApplyEffects(Signal& signal, Recipe& layer, const Take& take) {
  if (layer.Find("drive")) ApplyDrive(signal, layer.Positive("drive", 0, take.dice));
  if (const Value* vowels = layer.Find("vowel")) ApplyVowels(signal, *vowels, take);
  ApplyFilters(signal, layer, take);
  ApplyEnvelope(signal, layer, take.dice);
  ApplyFlutter(signal, layer, take.dice);
  // Reversing after the envelope turns a decay into a swell, while the pan below still runs
  // forwards.
  if (layer.Flag("reverse")) {
    for (Signal::Channel& channel : signal.channels) std::ranges::reverse(channel);
  }
  if (const Value* pan = layer.Find("pan"))
    ApplyPan(signal, pan->Over(signal.Seconds(), take.dice));
}

}  // namespace bake
