#pragma once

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

  Slot(Vec3Int pos, int maxKeyCount) : pos(pos), keyCount(Constants::sideCount * maxKeyCount) {}

  bool IsDone() const { return domino != nullptr; }
  /// The candidates that show `key` on that side of this cell.
  DominoList& WithKey(int side, int key) { return keyCount[key * Constants::sideCount + side]; }

  void AddDomino(Domino& candidate, const Claim& claim);
  /// Makes room in advance for an `AddDomino` with that claim.
  void Expect(const Claim& claim);
  void ReserveExpected();
  void SaveState();
  /// Forgets the placed candidate, even one that was placed before the save.
  void Reset();

  const Vec3Int pos;
  Domino* domino = nullptr;  ///< The placed one.
  Vec3 normal{0};            ///< Of the placed one's claim here.
  Navigability navigability = Navigability::Unclear;
  DominoList dominos;

 private:
  std::vector<DominoList> keyCount;
};

}  // namespace skerwind
