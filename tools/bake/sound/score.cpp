/*
 * Parses a line of notes into Notes with absolute beats. Repeats are written out first, so the
 * word loop in ReadScore needs no nesting. It carries one Note along, whose length and velocity
 * hold until a word changes them, while its beat moves on with each chord or rest.
 */
#include "bake/sound/score.h"

#include <fmt/format.h>

#include <regex>
#include <sstream>

#include "bake/sound/recipe.h"

namespace bake {
namespace {

/// Lets three notes of 0.333 fill a beat.
constexpr double kBarTolerance = 0.02;

std::string WithRepeatsWrittenOut(std::string text) {
  static const std::regex kInnermost(R"(\(([^()]*)\)x(\d+))");
  // Each pass replaces one innermost pair, so nested repeats unfold from the inside out.
  for (std::smatch match; std::regex_search(text, match, kInnermost);) {
    std::string written;
    for (int times = std::stoi(match[2]); times > 0; --times) written += match[1].str() + " ";
    text.replace(match.position(), match.length(), written);
  }
  return text;
}

double PositiveNumber(const std::string& text) {
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  // An empty text, as after a bare `:`, parses as 0 and is refused by the second test.
  if (*end != '\0' || !(number > 0))
    throw std::runtime_error("'" + text + "' is no number above 0");
  return number;
}

double EndOfBar(double beat, double beatsPerBar) {
  // With 4 beats to the bar, 3.999 snaps to 4, so rounding errors do not add up from bar to bar.
  const double end = std::round(beat / beatsPerBar) * beatsPerBar;
  if (std::abs(beat - end) > kBarTolerance) {
    throw std::runtime_error(fmt::format("bar {} has a bar line after {} beats",
                                         std::ceil(beat / beatsPerBar),
                                         std::fmod(beat, beatsPerBar)));
  }
  return end;
}

void AddChord(std::vector<Note>& notes, const std::string& chord, Note note) {
  std::istringstream names(chord);
  for (std::string name; std::getline(names, name, '+');) {
    const std::optional<int> key = KeyOfNote(name);
    if (!key) throw std::runtime_error("'" + name + "' is no note");
    note.key = *key;
    notes.push_back(note);
  }
}

}  // namespace

std::vector<Note> ReadScore(const std::string& text, double beatsPerBar) {
  std::vector<Note> notes;
  Note next{.beats = 1, .velocity = 80};
  std::istringstream words(WithRepeatsWrittenOut(text));
  for (std::string word; words >> word;) {
    if (word == "|") {
      next.beat = EndOfBar(next.beat, beatsPerBar);
    } else if (word[0] == '@') {
      next.velocity = static_cast<int>(PositiveNumber(word.substr(1)));
    } else {
      const std::size_t colon = word.find(':');
      // Set before the chord is added, so that it holds for this word too. A rest also passes its
      // length on.
      if (colon != std::string::npos) next.beats = PositiveNumber(word.substr(colon + 1));
      if (const std::string chord = word.substr(0, colon); chord != "r")
        AddChord(notes, chord, next);
      next.beat += next.beats;
    }
  }
  return notes;
}

}  // namespace bake
