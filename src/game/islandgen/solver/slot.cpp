#include "game/islandgen/solver/slot.h"

namespace skerwind {

void Slot::AddDomino(Domino& candidate, const Claim& claim) {
  dominos.Add(candidate);
  for (int side = 0; side < Constants::sideCount; ++side) {
    WithKey(side, claim.keys[side]).Add(candidate);
  }
}

void Slot::Expect(const Claim& claim) {
  dominos.Expect();
  for (int side = 0; side < Constants::sideCount; ++side) WithKey(side, claim.keys[side]).Expect();
}

void Slot::ReserveExpected() {
  dominos.ReserveExpected();
  for (DominoList& list : keyCount) list.ReserveExpected();
}

void Slot::SaveState() {
  dominos.SaveState();
  for (DominoList& list : keyCount) list.SaveState();
}

void Slot::Reset() {
  dominos.Reset();
  for (DominoList& list : keyCount) list.Reset();
  domino = nullptr;
  navigability = Navigability::Unclear;
}

}  // namespace skerwind
