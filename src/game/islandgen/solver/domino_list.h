#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <stdexcept>

#include "game/islandgen/solver/domino.h"

namespace skerwind {

/// Candidates in the order in which they were made. One that is ruled out keeps its entry, and is
/// only counted off by the list's owner, which keeps the counts of its lists side by side; so a
/// removal or a reset costs nothing and a walk survives both. Whoever walks the list goes by each
/// candidate's state.
///
/// An entry is the candidate's place among its wave's, so that the entries of waves with the same
/// set-up are the same, and such waves can read them from one room. The room is handed out once:
/// every member is expected first, then the list takes its room, and then the members are added.
class DominoList {
 public:
  /// Gives the candidates themselves.
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using iterator_concept = std::random_access_iterator_tag;
    using value_type = Domino*;
    using difference_type = std::ptrdiff_t;
    using reference = Domino*;

    Iterator() = default;
    Iterator(const uint32_t* entry, Domino* first) : entry(entry), first(first) {}
    Domino* operator*() const { return first + *entry; }
    Domino* operator[](difference_type n) const { return first + entry[n]; }
    Iterator& operator++() {
      ++entry;
      return *this;
    }
    Iterator operator++(int) { return {entry++, first}; }
    Iterator& operator--() {
      --entry;
      return *this;
    }
    Iterator operator--(int) { return {entry--, first}; }
    Iterator& operator+=(difference_type n) {
      entry += n;
      return *this;
    }
    Iterator& operator-=(difference_type n) {
      entry -= n;
      return *this;
    }
    friend Iterator operator+(Iterator at, difference_type n) { return at += n; }
    friend Iterator operator+(difference_type n, Iterator at) { return at += n; }
    friend Iterator operator-(Iterator at, difference_type n) { return at -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) {
      return a.entry - b.entry;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.entry == b.entry; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.entry <=> b.entry; }

   private:
    const uint32_t* entry = nullptr;
    Domino* first = nullptr;
  };

  /// Makes room for one more to be added.
  void Expect() { ++room; }
  /// Takes the room expected from `cursor` on, and moves it past. `first` is the first of the
  /// wave's candidates.
  void TakeRoom(uint32_t*& cursor, Domino* first) {
    entries = cursor;
    candidates = first;
    cursor += room;
  }
  /// Reads its entries, as they stand, from room that another holds as well: from `cursor` on,
  /// and moves it past. Only a list that has its own room may change.
  void ShareRoom(const uint32_t*& cursor, Domino* first) {
    entries = const_cast<uint32_t*>(cursor);
    candidates = first;
    cursor += size;
  }
  int Room() const { return room; }
  /// For a copy of the list that lays its room anew: hands `take` the place of each entry in
  /// order, and shrinks the room to them, taken from nowhere until `TakeRoom` or `ShareRoom`.
  template <class Take>
  void Shrink(Take&& take) {
    for (int i = 0; i < size; ++i) take(entries[i]);
    entries = nullptr;
    candidates = nullptr;
    room = size;
  }
  void Add(Domino& domino) {
    if (size == room) throw std::logic_error("a candidate joined a list that had no room for it");
    entries[size++] = static_cast<uint32_t>(&domino - candidates);
  }

  /// The entries before this one are placed or ruled out, and stay so until a reset, so a walk
  /// for the idle ones may start here.
  int Open() const { return open; }
  /// Once every entry before `entry` is placed or ruled out.
  void OpenFrom(int entry) { open = std::max(open, entry); }
  Domino* At(int entry) const { return candidates + entries[entry]; }
  /// The place of the candidate at `entry` among its wave's.
  uint32_t PlaceAt(int entry) const { return entries[entry]; }
  int Size() const { return size; }

  /// What is ruled out by now stays so for good. `states` are the candidates', by place.
  void SaveState(std::span<const Domino::State> states) {
    size = static_cast<int>(
        std::remove_if(entries, entries + size,
                       [&](uint32_t place) { return states[place] == Domino::State::removing; }) -
        entries);
    open = 0;
  }
  void Reset() { open = 0; }

  Iterator begin() const { return {entries, candidates}; }
  Iterator end() const { return {entries + size, candidates}; }
  auto rbegin() const { return std::reverse_iterator(end()); }
  auto rend() const { return std::reverse_iterator(begin()); }

 private:
  uint32_t* entries = nullptr;
  Domino* candidates = nullptr;
  int size = 0;
  int room = 0;
  int open = 0;
};

}  // namespace skerwind
