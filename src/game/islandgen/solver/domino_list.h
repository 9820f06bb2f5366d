#pragma once

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "game/islandgen/solver/domino.h"

namespace skerwind {

/// Candidates in the order in which they were made. One that is ruled out keeps its entry, and is
/// only counted off by the list's owner, which keeps the counts of its lists side by side; so a
/// removal or a reset costs nothing and a walk survives both. Whoever walks the list goes by each
/// candidate's state.
///
/// The entries live in room that the wave hands out once: every member is expected first, then the
/// list takes its room, and then the members are added.
class DominoList {
 public:
  using Iterator = Domino* const*;

  /// Makes room for one more to be added.
  void Expect() { ++room; }
  /// Takes the room expected from `cursor` on, and moves it past.
  void TakeRoom(Domino**& cursor) {
    entries = cursor;
    cursor += room;
  }
  int Room() const { return room; }
  /// For a copy of the list that lays its room anew: hands `take` each entry in order, and
  /// shrinks the room to them, taken from nowhere until `TakeRoom`.
  template <class Take>
  void Shrink(Take&& take) {
    for (int i = 0; i < size; ++i) take(entries[i]);
    entries = nullptr;
    room = size;
  }
  void Add(Domino& domino) {
    if (size == room) throw std::logic_error("a candidate joined a list that had no room for it");
    entries[size++] = &domino;
  }

  /// The entries before this one are placed or ruled out, and stay so until a reset, so a walk
  /// for the idle ones may start here.
  int Open() const { return open; }
  /// Once every entry before `entry` is placed or ruled out.
  void OpenFrom(int entry) { open = std::max(open, entry); }
  Domino* At(int entry) const { return entries[entry]; }
  int Size() const { return size; }

  /// What is ruled out by now stays so for good.
  void SaveState() {
    size = static_cast<int>(
        std::remove_if(entries, entries + size,
                       [](const Domino* d) { return d->state == Domino::State::removing; }) -
        entries);
    open = 0;
  }
  void Reset() { open = 0; }

  Iterator begin() const { return entries; }
  Iterator end() const { return entries + size; }
  auto rbegin() const { return std::reverse_iterator(end()); }
  auto rend() const { return std::reverse_iterator(begin()); }

 private:
  Domino** entries = nullptr;
  int size = 0;
  int room = 0;
  int open = 0;
};

}  // namespace skerwind
