#pragma once

#include <string>

namespace skerwind {
class Island;
class SavedWave;
}  // namespace skerwind

namespace lab {

/// What the proving sweep asks of a built and entered island.
struct IslandCheck {
  int landings = 0;        ///< Landing positions along the sea beaches.
  int unwalkable = 0;      ///< Houses and spots that no walk from a landing position reaches.
  int navCracks = 0;       ///< Walkable-mesh edges on a seam between modules that have no partner.
  int colliderCracks = 0;  ///< The same of the ground colliders.

  bool Walkable() const { return landings > 0 && unwalkable == 0; }
  int Cracks() const { return navCracks + colliderCracks; }

  /// Walks the navigation mesh from each landing position, and lays the parts of each placed
  /// module side by side, before the warp, to find edges on a seam that no neighbour continues.
  static IslandCheck Of(const skerwind::Island& island, const skerwind::SavedWave& layout);
};

}  // namespace lab
