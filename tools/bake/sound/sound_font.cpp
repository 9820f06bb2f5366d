/*
 * Plays written notes through FluidSynth and returns the sound as a Signal. PlayNotes selects the
 * program, NotesOf parses the text, Perform turns the notes into key changes sorted by frame, and
 * Player renders the stretches between them. One Player serves all calls, so Play has to leave the
 * synth silent for the next one.
 */
#include "bake/sound/sound_font.h"

#include <fluidsynth.h>

#include <memory>

#include "bake/sound/score.h"

namespace bake {
namespace {

constexpr int kChannel = 0;
constexpr int kLoudest = 127;
constexpr float kLongestRelease = 8;

/// A key goes down, or with velocity 0 comes up.
struct KeyChange {
  int frame, key, velocity;
};

class Player {
 public:
  // The synth is made from these settings, so they come first. With its reverb and chorus off, the
  // notes come out dry.
  Player() {
    fluid_settings_setnum(settings.get(), "synth.sample-rate", kRate);
    fluid_settings_setint(settings.get(), "synth.reverb.active", 0);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
    fluid_settings_setint(settings.get(), "synth.lock-memory", 0);
    fluid_settings_setint(settings.get(), "synth.dynamic-sample-loading", 1);
    synth.reset(new_fluid_synth(settings.get()));
    font = fluid_synth_sfload(synth.get(), SKERWIND_SOUND_FONT, 0);
    if (font == FLUID_FAILED) throw std::runtime_error("Cannot load " SKERWIND_SOUND_FONT);
  }

  bool Choose(int bank, int program) {
    return fluid_synth_program_select(synth.get(), kChannel, font, bank, program) == FLUID_OK;
  }

  Signal Play(const std::vector<KeyChange>& changes) {
    Signal signal;
    for (const KeyChange& change : changes) {
      // The signal's length serves as the clock: sound up to the change is rendered before the key
      // moves. An earlier frame renders nothing, which is why the changes must be sorted.
      RenderUpTo(signal, change.frame);
      fluid_synth_noteon(synth.get(), kChannel, change.key, change.velocity);
    }
    // Limits the tail for voices that would keep sounding after the last change.
    const int latest = signal.Length() + Frames(kLongestRelease);
    while (fluid_synth_get_active_voice_count(synth.get()) > 0 && signal.Length() < latest) {
      RenderUpTo(signal, signal.Length() + Frames(0.1));
    }
    fluid_synth_all_sounds_off(synth.get(), kChannel);
    // Renders a moment into a throwaway signal, so that remains of this line do not open the next
    // one.
    Signal discarded;
    RenderUpTo(discarded, Frames(0.01));
    return signal;
  }

 private:
  void RenderUpTo(Signal& signal, int frame) {
    const int start = signal.Length();
    if (frame <= start) return;
    signal.Resize(frame);
    fluid_synth_write_float(synth.get(), frame - start, signal.channels[0].data(), start, 1,
                            signal.channels[1].data(), start, 1);
  }

  template <class T>
  using Owned = std::unique_ptr<T, void (*)(T*)>;
  Owned<fluid_settings_t> settings{new_fluid_settings(), delete_fluid_settings};
  // Declared after the settings and so destroyed before them, as the synth still uses them.
  Owned<fluid_synth_t> synth{nullptr, delete_fluid_synth};
  int font = 0;
};

std::vector<Note> NotesOf(const Value& text, Recipe& layer, Dice& dice) {
  const std::string& line = text.Word();
  const float beatsPerBar = layer.Positive("bar", 4, dice);
  try {
    return ReadScore(line, beatsPerBar);
  } catch (const std::runtime_error& error) {
    // ReadScore knows only the text, so the file and line are added here.
    text.Fail(error.what());
  }
}

/// Turns notes into key changes, as loosely as a person would play them.
std::vector<KeyChange> Perform(const std::vector<Note>& notes, Recipe& layer, const Take& take) {
  constexpr float kVelocitySpreadPerSecond = 500;
  const float ring = layer.Number("ring", 0, take.dice);
  const float loose = layer.Number("loose", 0, take.dice);
  const double beatSeconds = 60.0 / take.tempo;
  std::vector<KeyChange> changes;
  for (auto note = notes.begin(); note != notes.end(); ++note) {
    double end = (note->beat + note->beats) * beatSeconds + ring;
    // A key that came up after it was struck again would cut the second note short.
    const auto again = std::ranges::find(std::next(note), notes.end(), note->key, &Note::key);
    // The later note starts on its beat or up to `loose` after it, so this release does not come
    // after that strike.
    if (again != notes.end()) end = std::min(end, again->beat * beatSeconds);

    const double start = note->beat * beatSeconds + take.dice.Between(0, loose);
    // A `loose` of 0.02 seconds multiplies the draw by 10.
    const int velocity = note->velocity + take.dice.Signed() * loose * kVelocitySpreadPerSecond;
    const int key = note->key + std::lround(take.transpose);
    // Velocity 0 would mean a release, hence the lower limit of 1.
    changes.push_back({Frames(start), key, std::clamp(velocity, 1, kLoudest)});
    changes.push_back({Frames(std::max(start, end)), key, 0});
  }
  // Stable, because a release and a new strike of the same key can share a frame. The release was
  // pushed first and has to stay first, or it would end the new note.
  std::ranges::stable_sort(changes, {}, &KeyChange::frame);
  return changes;
}

}  // namespace

Signal PlayNotes(const Value& notes, Recipe& layer, const Take& take) {
  static Player player;
  const Value& program = layer.Get("program");
  const int bank = layer.Number("bank", 0, take.dice);
  if (!player.Choose(bank, program.Number(take.dice))) program.Fail("the font has no such program");
  return player.Play(Perform(NotesOf(notes, layer, take.dice), layer, take));
}

}  // namespace bake
