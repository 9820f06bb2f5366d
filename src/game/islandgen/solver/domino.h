#pragma once

#include <cstdint>

#include "game/islandgen/modules/placement.h"
#include "game/islandgen/solver/wrapper.h"

namespace skerwind {

/// A candidate: one placement at one offset in the grid.
class Domino {
 public:
  enum class State : uint8_t {
    idle,      ///< Still possible.
    done,      ///< Placed.
    removing,  ///< Ruled out, for the rest of the attempt.
  };

  /// What a copy of a wave's set-up keeps of a candidate: all but its wrapper. Its state is the
  /// wave's to keep (`MultiWave::StateOf`).
  struct Record {
    float defaultScore;
    float score;
    float fraction;
    glm::vec<3, uint8_t> offset;
  };

  Domino(const Wrapper& wrapper, Vec3Int offset)
      : placementWrapper(wrapper), defaultScore(wrapper.defaultScore), offset(offset) {}
  /// The candidate recorded, in a wave whose wrapper of its placement is `wrapper`.
  Domino(const Record& record, const Wrapper& wrapper)
      : placementWrapper(wrapper),
        defaultScore(record.defaultScore),
        score(record.score),
        fraction(record.fraction),
        offset(record.offset) {}

  Vec3Int Offset() const { return Vec3Int(offset); }
  const Placement& GetPlacement() const { return placementWrapper.placement; }
  bool HasModuleOf(const Domino& other) const {
    return GetPlacement().FirstModule() == other.GetPlacement().FirstModule();
  }
  /// Sorting by this puts the best first.
  float Cost() const { return -score; }

  /// The variant that `fraction` picks.
  const OrientedModule& GetOrientedModule() const {
    const std::vector<OrientedModule>& variants = GetPlacement().modules;
    return variants[std::min<size_t>(fraction * variants.size(), variants.size() - 1)];
  }

  // These are in the grid's coordinates.
  const Claim& GetClaim(Vec3Int cell) const { return GetPlacement().GetClaimAt(cell - Offset()); }
  Bounds GetBounds() const { return Moved(GetPlacement().bounds); }
  Bounds GetNavigableBounds() const { return Moved(GetPlacement().navigableBounds); }
  Bounds GetOpenBounds() const { return Moved(GetPlacement().openBounds); }

  Record Recorded() const { return {defaultScore, score, fraction, offset}; }

  const Wrapper& placementWrapper;
  float defaultScore;
  float score = 0;     ///< Drawn for each attempt; the higher, the sooner it is tried.
  float fraction = 0;  ///< 0 to 1, drawn for each attempt.

 private:
  Bounds Moved(Bounds box) const {
    box.center += Vec3(offset);
    return box;
  }

  glm::vec<3, uint8_t> offset;
};

}  // namespace skerwind
