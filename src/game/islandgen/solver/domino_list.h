#pragma once

#include <vector>

#include "game/islandgen/solver/domino.h"

namespace skerwind {

/// Candidates in the order in which they were made. One that is ruled out is only counted off and
/// keeps its entry, so a removal or a reset costs nothing and a walk survives both. Whoever walks
/// the list goes by each candidate's state.
class DominoList {
 public:
  void Add(Domino& domino) {
    entries.push_back(&domino);
    ++count;
  }
  /// Makes room for one more to be added, so that adding them all allocates once.
  void Expect() { ++expected; }
  void ReserveExpected() { entries.reserve(entries.size() + std::exchange(expected, 0)); }

  /// Once for each member that is ruled out. Returns how many are left.
  int CountOff() { return --count; }

  /// Those not counted off.
  int Count() const { return count; }
  /// The first that is idle or placed; null if there is none.
  Domino* First() const {
    for (Domino* domino : entries) {
      if (domino->state != Domino::State::removing) return domino;
    }
    return nullptr;
  }

  /// What is ruled out by now stays so for good.
  void SaveState() {
    std::erase_if(entries, [](const Domino* d) { return d->state == Domino::State::removing; });
    savedCount = count;
  }
  void Reset() { count = savedCount; }

  auto begin() const { return entries.begin(); }
  auto end() const { return entries.end(); }
  auto rbegin() const { return entries.rbegin(); }
  auto rend() const { return entries.rend(); }

 private:
  std::vector<Domino*> entries;
  int count = 0;
  int savedCount = 0;
  int expected = 0;
};

}  // namespace skerwind
