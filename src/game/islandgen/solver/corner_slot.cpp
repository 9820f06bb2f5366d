/*
 * Tallies the view rays blocked from a corner, and saves and restores that tally along with the
 * counts of candidates left.
 */
#include "game/islandgen/solver/corner_slot.h"

namespace skerwind {

bool CornerSlot::Occlude(int angle) {
  // A ray counted twice would push `Visibility` too low.
  if (IsOccluded(angle)) return false;
  now.occludedAngles[angle] = true;
  ++now.occlusionCount;
  return true;
}

float CornerSlot::Visibility() const {
  return 1 - static_cast<float>(now.occlusionCount) / now.occludedAngles.size();
}

void CornerSlot::SaveState(std::span<const Domino::State> states) {
  saved = now;
  savedLeft = left;
  ForEachList([&](DominoList& list) { list.SaveState(states); });
}

void CornerSlot::Reset() {
  forcedVisible = false;
  now = saved;
  left = savedLeft;
  // Ruled-out candidates kept their entries, so this only moves each list's `Open` back to 0.
  for (auto& lists : dominos) std::ranges::for_each(lists, &DominoList::Reset);
}

}  // namespace skerwind
