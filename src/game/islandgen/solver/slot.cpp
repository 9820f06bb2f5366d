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

void Slot::Expect(const Claim& claim) {
  dominos.Expect();
  for (int side = 0; side < Constants::sideCount; ++side) ListOf(side, claim.keys[side]).Expect();
}

void Slot::TakeRoom(Domino**& cursor) {
  dominos.TakeRoom(cursor);
  for (DominoList& list : withKey) list.TakeRoom(cursor);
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
