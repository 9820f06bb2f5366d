/*
 * Renders layers of a sound and mixes them. RenderLayer resolves a layer's instruments,
 * RenderPlaced lays out its repeats, and RenderOnce makes each one from a source, applies the
 * effects and sets its level. A layer may itself hold layers, in which case Group leads back to
 * RenderLayers. The take is handed down by value or const reference, so a layer's changes to
 * pitch, tempo or length reach the layers inside it but not its neighbours; the dice are shared by
 * all.
 */
#include "bake/sound/layer.h"

#include "bake/sound/effects.h"
#include "bake/sound/reverb.h"
#include "bake/sound/sound_font.h"
#include "bake/sound/sources.h"

namespace bake {
namespace {

/// Long enough that no layer starts or ends with a click, too short to blunt a blow.
constexpr float kClickFadeIn = 0.0003f;
constexpr float kClickFadeOut = 0.006f;

// Follows a chain of instruments: taking `use` out lets the inherited recipe bring in a `use` of
// its own. The set of names ends a circle, such as A using B and B using A, with an error.
Recipe WithInstruments(const Value& layer, const Instruments& instruments) {
  Recipe recipe(layer);
  std::set<std::string> used;
  while (const std::optional<Value> name = recipe.Take("use")) {
    if (!used.insert(name->Word()).second) name->Fail("this instrument uses itself");
    recipe.Inherit(name->OneOf(instruments));
  }
  return recipe;
}

Signal Group(const Value& layers, Recipe&, const Take& take) { return RenderLayers(layers, take); }

Signal RenderSource(Recipe& layer, const Take& take) {
  using Source = Signal (*)(const Value&, Recipe&, const Take&);
  static const std::pair<const char*, Source> kSources[] = {
      {"noise", Noise}, {"tone", Tone},       {"strike", Strike},
      {"pluck", Pluck}, {"notes", PlayNotes}, {"layers", Group}};
  // The first key found decides the source. A second one stays unread, for RejectUnread in
  // RenderLayer to find.
  for (const auto& [key, source] : kSources) {
    if (const Value* value = layer.Find(key)) return source(*value, layer, take);
  }
  layer.Fail("a layer needs one of noise, tone, strike, pluck, notes and layers");
}

/// One sounding of a layer, which draws its ranges anew.
Signal RenderOnce(Recipe& layer, Take take) {
  // Transpositions add up through nested layers, whereas a tempo replaces the one from outside.
  take.transpose += layer.Number("transpose", 0, take.dice);
  take.tempo = layer.Positive("tempo", take.tempo, take.dice);
  const bool cut = layer.Find("length") != nullptr;
  if (cut) take.seconds = layer.Positive("length", 0, take.dice);

  Signal signal = RenderSource(layer, take);
  if (cut) signal.Resize(Frames(take.seconds));
  // Measured before the effects: only a layer exactly as long as the loop plus its overlap counts
  // as filling it.
  const bool fillsLoop = !cut && take.overlap > 0 && signal.Length() == Frames(take.seconds);
  ApplyEffects(signal, layer, take);
  signal.Normalise(FromDecibels(layer.Number("gain", 0, take.dice)));
  // The long fades cross when Master folds the loop's end onto its start. A group is left out
  // because its layers have had their own fades, and a second one would dip the level at the seam.
  if (fillsLoop && !layer.Find("layers")) {
    signal.Fade(take.overlap, take.overlap);
  } else {
    signal.Fade(kClickFadeIn, kClickFadeOut);
  }
  return signal;
}

/// A layer in its place in time: once, or `repeat` times as a series or a scatter of grains.
Signal RenderPlaced(Recipe& layer, const Take& take) {
  const int count = layer.Positive("repeat", 1, take.dice);
  const float climb = layer.Number("climb", 0, take.dice);
  const float swell = layer.Number("swell", 0, take.dice);
  Signal all;
  float seriesTime = 0;
  for (int index = 0; index < count; ++index) {
    // Runs from 0 to 1 over the series, so a climb of 6 over three repeats gives 0, 3 and 6
    // semitones. A single repeat stays at 0 and avoids dividing by zero.
    const float along = count > 1 ? index / (count - 1.0f) : 0;
    Take grain = take;
    grain.transpose += climb * along;
    Signal signal = RenderOnce(layer, grain);
    signal.Scale(FromDecibels(swell * along));
    // `at` shifts this grain alone, while `every` adds up: 0.1 and 0.5 give starts at 0.1, 0.6 and
    // 1.1. A fresh draw of `at` for each grain is what scatters them.
    const float start = seriesTime + layer.Number("at", 0, take.dice);
    if (start < 0) layer.Fail("a layer cannot start before its sound");
    all.Mix(signal, Frames(start));
    seriesTime += layer.Number("every", 0, take.dice);
  }
  return all;
}

Signal RenderLayer(const Value& value, const Take& take) {
  Recipe layer = WithInstruments(value, take.instruments);
  Signal signal = RenderPlaced(layer, take);
  // Added after the repeats are placed, so that they ring on in one room together.
  if (layer.Find("reverb")) {
    const float seconds = layer.Positive("reverb", 0, take.dice);
    AddReverb(signal, seconds, layer.Number("wet", 0.3f, take.dice));
  }
  // Must come last, as rendering is what reads the keys.
  layer.RejectUnread();
  return signal;
}

}  // namespace

Signal RenderLayers(const Value& layers, const Take& take) {
  Signal mix;
  for (const Value& layer : layers.Items()) mix.Mix(RenderLayer(layer, take), 0);
  return mix;
}

}  // namespace bake
