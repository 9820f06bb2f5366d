#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/gfx/image.h"
#include "engine/math/vector.h"

namespace skerwind {
class CampaignSave;
class Island;
class SavedWave;
}  // namespace skerwind

namespace lab {

/// One island built and entered as a campaign level is: solved on a worker thread of its own, set
/// up from the island template in steps, rebuilt from the next seed while a build breaks, and
/// entered under its level's own random stream. The island stays until the trial goes.
class IslandTrial {
 public:
  struct Level {
    int seed = 1;  ///< The campaign's; the level is its first.
    engine::Vec3Int size{8, 2, 8};
    float minimumBeach = 5;
    int coinTarget = 8;
    bool church = false;
    std::string tiles;  ///< The tile set that picks the island's style; none keeps the plain kit.
    /// The level's raid: its waves, their worth and the raider kinds, by name; none sends no ships.
    int waves = 0;
    int bountyPerWave = 0;
    std::vector<std::string> enemies;
    /// A campaign's stored records, whose seed and first level's record are taken as they stand
    /// in place of those that the fields above would make.
    std::shared_ptr<skerwind::CampaignSave> stored;
    bool solveOnMainThread = false;  ///< Else on a worker thread, as a campaign's islands are.
  };

  struct Result {
    int attempts = 0;  ///< Of the solver, over every build.
    int rebuilds = 0;
    std::vector<std::string> breaks;  ///< Why each rebuild was needed, in order.
    double solveMs = 0;
    double buildMs = 0;  ///< Of work in the build's and the entry's steps, without waiting.
    int spots = 0;       ///< Laid by the spotter on the first entry.
    float beach = 0;
    int houses = 0;
    int coins = 0;
    uint64_t digest = 0;                                ///< Of the layout and the walkable mesh.
    std::shared_ptr<const skerwind::SavedWave> layout;  ///< What the solver placed.
    engine::Image thumbnail;  ///< The level's atlas, with the island's picture baked in.
  };

  explicit IslandTrial(const Level& level);
  ~IslandTrial();
  IslandTrial(const IslandTrial&) = delete;
  IslandTrial& operator=(const IslandTrial&) = delete;

  /// The tile sets that the campaign's levels can be given, by name.
  static std::vector<std::string> TileSets();

  /// Throws when the solver does. A rebuild beyond `maxRebuilds` throws too.
  Result Run(int maxRebuilds = 100);

  engine::Ref<skerwind::Island> island() const;
  /// The campaign's records, the level's among them, as a save would store them.
  std::shared_ptr<skerwind::CampaignSave> save() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts;
};

}  // namespace lab
