#include "game/islandgen/solver/slot.h"

namespace skerwind {

DominoList& Slot::ListOf(int side, int key) {
  uint16_t& list = keyLists[key * Constants::sideCount + side];
  if (list == 0) {
    withKey.emplace_back();
    list = static_cast<uint16_t>(withKey.size());
  }
  return withKey[list - 1];
}

void Slot::AddDomino(Domino& candidate, const Claim& claim) {
  dominos.Add(candidate);
  for (int side = 0; side < Constants::sideCount; ++side)
    ListOf(side, claim.keys[side]).Add(candidate);
}

Slot::KeyListNumbers Slot::Expect(const Claim& claim) {
  dominos.Expect();
  KeyListNumbers numbers;
  for (int side = 0; side < Constants::sideCount; ++side) {
    DominoList& list = ListOf(side, claim.keys[side]);
    list.Expect();
    numbers[side] = static_cast<uint16_t>(&list - withKey.data());
  }
  return numbers;
}

void Slot::SaveState() {
  dominos.SaveState();
  for (DominoList& list : withKey) list.SaveState();
}

void Slot::Reset() {
  dominos.Reset();
  for (DominoList& list : withKey) list.Reset();
  domino = nullptr;
  navigability = Navigability::Unclear;
}

}  // namespace skerwind
