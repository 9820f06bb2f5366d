/*
 * Keeps a cell's candidates in one full list and in one list per side and key, with counts that
 * are saved and restored together with them.
 */
#include "game/islandgen/solver/slot.h"

namespace skerwind {

// The table stores the number plus one, as 0 means no list: the first list made is stored as 1 and
// returned as 0.
uint16_t Slot::ListOf(int side, int key) {
  uint16_t& list = keyLists[key * Constants::sideCount + side];
  if (list == 0) {
    withKey.emplace_back();
    keyLeft.push_back(0);
    list = static_cast<uint16_t>(withKey.size());
  }
  return list - 1;
}

void Slot::AddDomino(Domino& candidate, const Claim& claim) {
  dominos.Add(candidate);
  ++left;
  for (int side = 0; side < Constants::sideCount; ++side) {
    const uint16_t number = ListOf(side, claim.keys[side]);
    withKey[number].Add(candidate);
    ++keyLeft[number];
  }
}

// Must be given the same claims as the later AddDomino calls, since it expects one entry in each
// list that they fill.
Slot::KeyListNumbers Slot::Expect(const Claim& claim) {
  dominos.Expect();
  KeyListNumbers numbers;
  for (int side = 0; side < Constants::sideCount; ++side) {
    numbers[side] = ListOf(side, claim.keys[side]);
    withKey[numbers[side]].Expect();
  }
  return numbers;
}

void Slot::SaveState(std::span<const Domino::State> states) {
  dominos.SaveState(states);
  for (DominoList& list : withKey) list.SaveState(states);
  savedLeft = left;
  savedKeyLeft = keyLeft;
}

// No list may be made between the save and this, or the restored counts would be fewer than the
// lists.
void Slot::Reset() {
  dominos.Reset();
  for (DominoList& list : withKey) list.Reset();
  left = savedLeft;
  keyLeft = savedKeyLeft;
  domino = nullptr;
  navigability = Navigability::Unclear;
}

}  // namespace skerwind
