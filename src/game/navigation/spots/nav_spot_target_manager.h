#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/routine.h"
#include "game/foundation/math/bit_mask_192.h"
#include "game/gameflow/level_hooks.h"

namespace skerwind {

class NavSpot;
class NavSpotTargetableAbility;
class TrajectoryUtility;

/// Decides whether an ability used by a squad on one spot may aim at another.
class ITargeter {
 public:
  virtual ~ITargeter() = default;
  /// When false, may store the number of its reason in `currErrorId`; larger numbers win.
  virtual bool IsTargetable(const NavSpot& origin, const NavSpot& target, int& currErrorId) = 0;
  /// The term that explains reason `errorId` to the player.
  virtual std::string GetErrorTerm(int errorId) = 0;
};

/// For every origin spot, the spots an ability may aim at from there, and why none when none.
class NavSpotTargetCache {
 public:
  struct Entry {
    BitMask192 targetMask;
    /// Unset until worked out; empty when there is a target; else the term of why not.
    std::optional<std::string> errorMessage;
  };

  /// Grows to at least `capacity` entries; never shrinks.
  void Resize(int capacity);
  void Reset();

  std::vector<Entry> entries;
};

/// Lends a cache to each spot-aimed ability of the level and fills it in the background, one pair
/// of spots a step, within 0.4 ms a frame.
class NavSpotTargetManager : public Component,
                             public LevelHooks::IAwake,
                             public LevelHooks::ISetupIsland,
                             public LevelHooks::IWipeIsland {
 public:
  REFLECT(NavSpotTargetManager, Component);

  static constexpr int kPoolSize = 12;
  static constexpr float kBudgetMilliseconds = 0.4f;
  static inline const std::string kNoTargets = "UPGRADES/COMMON/TOOLTIPS/NO_TARGETS";

  NavSpotTargetCache* GetCache(Ref<NavSpotTargetableAbility> ability);
  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;

  std::vector<std::unique_ptr<NavSpotTargetCache>> available;
  std::vector<std::pair<Ref<NavSpotTargetableAbility>, std::unique_ptr<NavSpotTargetCache>>> inUse;

 private:
  Routine<bool> Process(Ref<Island> island);
};

/// The eight neighbouring spots, and the spot itself when allowed.
class AdjacencyTargeter : public Component, public ITargeter {
 public:
  REFLECT(AdjacencyTargeter, Component);

  bool IsTargetable(const NavSpot& origin, const NavSpot& target, int& currErrorId) override;
  std::string GetErrorTerm(int) override { return NavSpotTargetManager::kNoTargets; }

  bool allowSelf = false;
};

/// Spots an arrow reaches over an unobstructed arc, tested as two straight legs through its middle.
class ArcheryTargeter : public Component, public ITargeter {
 public:
  REFLECT(ArcheryTargeter, Component);

  bool IsTargetable(const NavSpot& origin, const NavSpot& target, int& currErrorId) override;
  std::string GetErrorTerm(int) override { return NavSpotTargetManager::kNoTargets; }
  bool InSight(Vec3 testPosition, Vec3 targeterPosition) const;
  bool Blocked(Vec3 from, Vec3 to) const;

  /// The archers' table of arrow arcs.
  Ref<TrajectoryUtility> trajectoryCalculator;
  Vec3 boxCastHalfExtent{0.2f, 0, 0.2f};  ///< All zero sweeps a thin ray.
  float targetHeightOffset = 0.2f;
  LayerMask layers;
};

}  // namespace skerwind
