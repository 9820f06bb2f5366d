#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/event.h"
#include "engine/math/bounds.h"
#include "engine/math/curve.h"
#include "game/gameflow/island/island_hooks.h"
#include "game/gameflow/village/house_state.h"

namespace skerwind {

class CampaignDifficultySettings;
class CheckpointHouse;
class House;
class NavigationMesh;
class NavPos;

/// The houses of an island. While the island is built it takes the houses that the generator
/// placed, settles them on the ground, rejects the island when one stands off the walkable mesh,
/// and sets them up; each time the island is entered or reset it applies the houses' saved
/// records, and a wipe makes them stand again. It counts the houses still standing.
class Village : public IslandComponent,
                public IIslandProcessor,
                public IIslandEnter,
                public IIslandReset,
                public IIslandWipe {
 public:
  REFLECT(Village, IslandComponent);

  /// What the build needs of the island it runs on, so that it can also run without one.
  struct Site {
    /// The houses are every `House` below it, in hierarchy order.
    Ref<Transform> houseRoot;
    Ref<NavigationMesh> navMesh;
    Ref<CampaignDifficultySettings> difficulty;
    /// Moves a house onto the island's surface; none leaves houses where they are.
    std::function<Vec3(Vec3)> posOffset;
    /// Tells the island how much of a box a house covers, with a weight.
    std::function<void(const Bounds&, float)> addCoverage;
    /// Blackens the ground in a box around a fallen house.
    std::function<void(const Bounds&)> paintSoot;
  };

  Routine<GenInfo> OnIslandProcess(Ref<Island> island, const SavedWave& savedWave) override;
  Routine<GenInfo> OnIslandEnter(Ref<Island> island) override;
  Routine<GenInfo> OnIslandReset(Ref<Island> island) override;
  Routine<GenInfo> OnIslandWipe(Ref<Island> island) override;

  /// Builds the village from `site`: the processing step without an island.
  Routine<GenInfo> Build(Site site);
  /// Gives each house its saved coins, and lays those saved as pillaged in ruins. Records past
  /// the houses are ignored; a house without a record stays as it is.
  void ApplyHouseStates(const std::vector<HouseState>& states);
  /// Every house stands again, and all count.
  void ResetHouses();

  /// Called by a house at the end of its pillage. A house is counted once however often it ends.
  void HousePillaged(Ref<House> house);
  /// The walking distance to the nearest house; the largest float when there is none.
  float SampleDistanceToHouse(const NavPos& navPos) const;
  static GenInfo::Literal GetProcessMessage() { return "Building village"; }
  /// What a saved house record says of each house now, in house order.
  std::vector<HouseState> HouseStates() const;
  /// Soot around a fallen house, where the island can paint it.
  void PaintSoot(const Bounds& box) const;
  /// Ground covered by a house.
  void AddCoverage(const Bounds& box, float weight) const;

  std::vector<Ref<House>> houses;
  Curve timerPerArsonist;    ///< Throws a second at a house, by the arsonists queued at it.
  float torchDamage = 0.3f;  ///< The fire that one landing torch adds.
  int houseCount = 0;        ///< Houses not yet destroyed in this level.
  Ref<CheckpointHouse> checkpointHouse;

  /// The village of the island entered last.
  static inline Ref<Village> current;

  Event<Ref<House>> onHouseDestroyed;
  Event<> onHouseDestroyedVoid;

 private:
  /// What the build routine is told of the island, in the one place that knows the island's parts.
  static Site SiteOf(Ref<Island> island);
  static const std::vector<HouseState>* SavedStates(Ref<Island> island);

  std::function<void(const Bounds&, float)> addCoverage;
  std::function<void(const Bounds&)> paintSoot;
  /// The houses already taken off the count in this level, so that none is taken off twice.
  std::vector<bool> fallen;
};

}  // namespace skerwind
