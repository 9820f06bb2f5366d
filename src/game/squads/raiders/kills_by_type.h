#pragma once

#include <optional>
#include <vector>

#include "game/squads/raiders/viking_type.h"

namespace skerwind {

/// Raiders killed, by the number of their kind. The oldest saves have no such list.
using KillsByType = std::optional<std::vector<int>>;

/// Gives a list that was saved with fewer kinds the missing ones.
inline void PadKills(KillsByType& kills) {
  if (kills && kills->size() < kVikingTypeCount) kills->resize(kVikingTypeCount);
}

inline void CountKills(KillsByType& kills, VikingType type, int count) {
  if (kills) kills->at(static_cast<int>(type)) += count;
}

/// -1 without a list.
inline int KillsOf(const KillsByType& kills, VikingType type) {
  return kills ? kills->at(static_cast<int>(type)) : -1;
}

}  // namespace skerwind
