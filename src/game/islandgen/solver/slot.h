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
  /// The candidates that show `key` on that side of this cell. Only a key that a candidate was
  /// expected with has a list of its own; any other shares an empty one, never counted off.
  DominoList& WithKey(int side, int key) {
    const uint16_t list = keyLists[key * Constants::sideCount + side];
    return list == 0 ? noCandidates : withKey[list - 1];
  }
  /// The numbers of the lists that a candidate with that claim here joins, one for each side:
  /// `KeyList` takes them without looking the keys up.
  using KeyListNumbers = std::array<uint16_t, Constants::sideCount>;
  DominoList& KeyList(uint16_t number) { return withKey[number]; }

  void AddDomino(Domino& candidate, const Claim& claim);
  /// Makes room in advance for an `AddDomino` with that claim, and gives the numbers of the
  /// lists it will join.
  KeyListNumbers Expect(const Claim& claim);
  /// Hands each of its lists the room expected for it, from `cursor` on.
  void TakeRoom(Domino**& cursor) {
    ForEachList([&](DominoList& list) { list.TakeRoom(cursor); });
  }
  /// Its lists, in the order in which they take their room.
  template <class Visit>
  void ForEachList(Visit&& visit) {
    visit(dominos);
    for (DominoList& list : withKey) visit(list);
  }
  void SaveState();
  /// Forgets the placed candidate, even one that was placed before the save.
  void Reset();

  const Vec3Int pos;
  Domino* domino = nullptr;  ///< The placed one.
  Vec3 normal{0};            ///< Of the placed one's claim here.
  Navigability navigability = Navigability::Unclear;
  DominoList dominos;
  float score = 0;  ///< Nothing in the wave reads it.

 private:
  /// That of a key on a side, made if it has none yet.
  DominoList& ListOf(int side, int key);

  /// For each key and side, one more than the index of its list in `withKey`, or 0. The lists are
  /// kept together, since the cascade walks them far more often than it looks them up.
  std::vector<uint16_t> keyLists;
  std::vector<DominoList> withKey;
  DominoList noCandidates;
};

}  // namespace skerwind
