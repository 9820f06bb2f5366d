#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/islandgen/solver/domino_list.h"

namespace skerwind {

/// One cell of a wave's grid, with the candidates that can still cover it.
class Slot {
 public:
  enum class Navigability {
    Unclear,
    Open,       ///< Beside the walkable area, and waiting to be filled.
    Navigable,  ///< Part of it.
  };

  Slot(Vec3Int pos, int maxKeyCount) : pos(pos), keyLists(Constants::sideCount * maxKeyCount) {}

  bool IsDone() const { return domino != nullptr; }
  /// A mask with the bit of the key, modulo 64.
  static uint64_t GetPower2(int key) { return uint64_t{1} << (static_cast<unsigned>(key) % 64); }
  /// How many of `dominos` are not counted off.
  int Left() const { return left; }
  /// Once for each of `dominos` that is ruled out. Returns how many are left.
  int CountOff() { return --left; }

  /// The candidates that show `key` on that side of this cell. Only a key that a candidate was
  /// expected with has a list of its own; any other shares an empty one.
  DominoList& WithKey(int side, int key) {
    const uint16_t list = keyLists[key * Constants::sideCount + side];
    return list == 0 ? noCandidates : withKey[list - 1];
  }
  /// How many of `WithKey` are not counted off.
  int LeftWithKey(int side, int key) const {
    const uint16_t list = keyLists[key * Constants::sideCount + side];
    return list == 0 ? 0 : keyLeft[list - 1];
  }
  /// The numbers of the lists that a candidate with that claim here joins, one for each side:
  /// `KeyList` takes them without looking the keys up.
  using KeyListNumbers = std::array<uint16_t, Constants::sideCount>;
  DominoList& KeyList(uint16_t number) { return withKey[number]; }
  /// One more than the number of the list of `key` on that side, or 0 where it has none.
  uint16_t ListNumber(int side, int key) const {
    return keyLists[key * Constants::sideCount + side];
  }
  int KeyLeft(uint16_t number) const { return keyLeft[number]; }
  /// Returns how many are left in that list.
  int CountOffKey(uint16_t number) { return --keyLeft[number]; }

  void AddDomino(Domino& candidate, const Claim& claim);
  /// Makes room in advance for an `AddDomino` with that claim, and gives the numbers of the
  /// lists it will join.
  KeyListNumbers Expect(const Claim& claim);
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
    visit(dominos);
    for (DominoList& list : withKey) visit(list);
  }
  /// `states` are the candidates', by place.
  void SaveState(std::span<const Domino::State> states);
  /// Forgets the placed candidate, even one that was placed before the save.
  void Reset();

  const Vec3Int pos;
  Domino* domino = nullptr;  ///< The placed one.
  Vec3 normal{0};            ///< Of the placed one's claim here.
  Navigability navigability = Navigability::Unclear;
  DominoList dominos;
  float score = 0;  ///< Nothing in the wave reads it.

 private:
  /// The number of the list of a key on a side, made if it has none yet.
  uint16_t ListOf(int side, int key);

  /// For each key and side, one more than the index of its list in `withKey`, or 0. The lists are
  /// kept together, since the cascade walks them far more often than it looks them up.
  std::vector<uint16_t> keyLists;
  std::vector<DominoList> withKey;
  DominoList noCandidates;
  int left = 0;
  int savedLeft = 0;
  /// The counts of `withKey`, by number: a removal counts off one list on each side of each of its
  /// cells, and these are read far more often than the lists.
  std::vector<int> keyLeft;
  std::vector<int> savedKeyLeft;
};

/// Where one claim of a candidate stands among a wave's lists: all that a removal needs of it, so
/// that a removal need not follow the candidate to its placement and claims. Aligned so that none
/// lies across two cache lines: a removal reads its candidate's at random.
struct alignas(32) ClaimedCell {
  int cell;                    ///< The place of its slot among the wave's.
  Slot::KeyListNumbers lists;  ///< The numbers of the lists it joined there.
  /// For each side, one more than the number of the list, in the cell across, of the candidates
  /// that show the key that meets this one; 0 where there is none or no cell.
  Slot::KeyListNumbers across;
  uint8_t cornersInside;  ///< A bit for each of its corners that it makes solid.
};

}  // namespace skerwind
