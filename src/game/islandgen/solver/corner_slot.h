#pragma once

#include <array>
#include <vector>

#include "engine/math/color.h"
#include "game/islandgen/solver/domino_list.h"

namespace skerwind {

/// A point where up to eight cells of a wave meet. It ends solid or empty, and all the candidates
/// that touch it must agree on which.
class CornerSlot {
 public:
  enum class Mode { any, inside, outside };
  enum class State { Outside, Inside, Unclear };

  CornerSlot(Vec3Int pos, int angles)
      : pos(pos), now{.occludedAngles = std::vector<bool>(angles)} {}

  /// `Outside` too when no candidate is left at all.
  State GetState() const {
    if (LeftGiving(true) == 0) return State::Outside;
    return IsInside() ? State::Inside : State::Unclear;
  }
  /// No candidate is left that would leave it empty.
  bool IsInside() const { return LeftGiving(false) == 0; }
  bool Admits(bool inside) const { return mode == Mode::any || inside == (mode == Mode::inside); }

  /// The candidates that make it solid, or empty, as that corner of one of their cells. Those
  /// ruled out are counted off here (`Left`), not in the list.
  const DominoList& Giving(int corner, bool inside) const { return dominos[inside][corner]; }
  DominoList& Giving(int corner, bool inside) { return dominos[inside][corner]; }
  /// How many of `Giving` are not counted off.
  int Left(int corner, bool inside) const { return left[inside][corner]; }
  void AddDomino(Domino& domino, int corner, bool inside) {
    dominos[inside][corner].Add(domino);
    ++left[inside][corner];
  }
  /// Makes room in advance for an `AddDomino` of that corner.
  void Expect(int corner, bool inside) { dominos[inside][corner].Expect(); }
  /// Hands each of its lists the room expected for it, from `cursor` on.
  void TakeRoom(uint32_t*& cursor, Domino* first) {
    ForEachList([&](DominoList& list) { list.TakeRoom(cursor, first); });
  }
  /// Has each of its lists read its entries from room that others read too, from `cursor` on.
  void ShareRoom(const uint32_t*& cursor, Domino* first) {
    ForEachList([&](DominoList& list) { list.ShareRoom(cursor, first); });
  }
  /// Its lists, in the order in which they take their room.
  template <class Visit>
  void ForEachList(Visit&& visit) {
    for (auto& lists : dominos) {
      for (DominoList& list : lists) visit(list);
    }
  }
  /// Returns how many are left in that list.
  int CountOff(int corner, bool inside) { return --left[inside][corner]; }

  /// Hides it from one view ray. False if it already was.
  bool Occlude(int angle);
  bool IsOccluded(int angle) const { return now.occludedAngles[angle]; }
  /// The share of the view rays that reach it.
  float Visibility() const;

  /// `states` are the candidates', by place.
  void SaveState(std::span<const Domino::State> states);
  /// Also forgets `forcedVisible`.
  void Reset();
  /// For the editor's drawing: grey when solid, white otherwise.
  Color GetColor() const { return IsInside() ? Color(0.5f, 0.5f, 0.5f, 0) : kWhite; }

  const Vec3Int pos;
  Mode mode = Mode::any;
  bool forcedVisible = false;  ///< Nothing in the wave sets it.

 private:
  struct Tally {
    int occlusionCount = 0;
    std::vector<bool> occludedAngles;
  };
  using Counts = std::array<std::array<int, Constants::cornerCount>, 2>;

  int LeftGiving(bool inside) const {
    int sum = 0;
    for (const int count : left[inside]) sum += count;
    return sum;
  }

  /// The counts of the lists, in one cache line: a removal counts off one at each of eight
  /// corners.
  alignas(64) Counts left{};
  Counts savedLeft{};
  Tally now;
  Tally saved;
  std::array<std::array<DominoList, Constants::cornerCount>, 2> dominos;
};

}  // namespace skerwind
