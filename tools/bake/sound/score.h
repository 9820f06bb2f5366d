#pragma once

#include <string>
#include <vector>

namespace bake {

struct Note {
  double beat = 0;
  double beats = 0;
  int key = 0;
  int velocity = 0;
};

/// Reads one player's line, such as `@70 D4:0.5 F4 (A4 r)x2 D3+A3:1 |`.
///
/// `:N` sets the length in beats of this note and the next ones, `@N` their velocity (1 to 127).
/// `r` rests, `+` joins a chord and `(...)xN` repeats. A `|` must fall at the end of a bar of
/// `beatsPerBar`. Throws on anything else.
std::vector<Note> ReadScore(const std::string& text, double beatsPerBar);

}  // namespace bake
