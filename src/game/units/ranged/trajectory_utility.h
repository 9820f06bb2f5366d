#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "game/campaigngen/expressions/expression_serialized.h"
#include "game/units/ranged/projectile.h"

namespace skerwind {

/// A shooter's grid of trajectories, one per whole distance and height difference between launch
/// point and target, each found by a random search that two designer formulas steer: a cost to
/// keep low and a test of what is acceptable. At play a shot reads a bilinear blend of the four
/// surrounding cells, turned toward its target; nothing is simulated then.
///
/// Content gives the bounds, formulas and settings, and the cells that `skerwind-lab grids`
/// searched from them (`Build`, from a fixed seed and without touching the game's random stream).
/// A grid whose cells are missing is searched when it is first used, with a warning.
class TrajectoryUtility : public Component {
 public:
  REFLECT(TrajectoryUtility, Component);

  /// A formula over the flight of one candidate.
  struct CostFunction : InspectorExpressions::ExpressionSerializedOf<CostFunction> {
    using ExpressionSerializedOf::ExpressionSerializedOf;

    static constexpr std::array kParameters{"minDist",   "impactSpeed", "height",  "time",
                                            "targetX",   "targetY",     "impactX", "impactY",
                                            "velocityX", "velocityY"};
    float GetCost(float minDist, float impactSpeed, float height, float time, float targetX,
                  float targetY, float impactX, float impactY, float velocityX, float velocityY);
    static constexpr auto kEvaluator = &CostFunction::GetCost;
    /// Whether the value is exactly 1.
    bool GetBool(float minDist, float impactSpeed, float height, float time, float targetX,
                 float targetY, float impactX, float impactY, float velocityX, float velocityY);
  };

  enum class Attribute { StartVelocity, HighPoint, ImpactVelocity, ImpactTime, MidPoint };

  /// One cell: the best flight found so far toward its target.
  struct Trajectory {
    REFLECT_FIELDS(Trajectory, attributes, end);

    Trajectory() = default;
    Trajectory(Vec3 end, const ProjectileSettings& settings, TrajectoryUtility& utility);

    /// One pass of search; the cost of the cell's flight afterwards.
    float Iterate(const ProjectileSettings& settings, TrajectoryUtility& utility);
    /// Flies the record's launch, fills in the rest and returns its cost.
    float GetCost(Attributes& a, const ProjectileSettings& settings, TrajectoryUtility& utility);
    static Vec3 ClampVelocity(Vec3 v, const ProjectileSettings& settings);
    void CalculateMidPoint(Attributes& a, const ProjectileSettings& settings);
    Projectile GetProjectile(const ProjectileSettings& settings) const;

    Vec2 startVelocity() const { return attributes.startVelocity; }
    Vec2 impactVelocity() const { return attributes.impactVelocity; }
    float impactTime() const { return attributes.impactTime; }
    bool valid() const { return attributes.valid(); }

    Attributes attributes;
    Vec3 end{0};  ///< The cell's target in the plane of the shot.
  };

  static constexpr int kMaxSteps = 100;

  // At play.

  /// The blended flight toward a target at `diff` from the launch point; all zero (invalid) outside
  /// the grid.
  TrajectorySample Sample(Vec3 diff) const;
  float GetShootTime(Vec3 diff) const { return Sample(diff).impactTime(); }
  /// One field blended by `SampleLinearGrid` and turned toward the target; w is the valid share.
  Vec4 GetShootDirection(Vec3 diff, Attribute attribute) const;
  Vec4 Sample(Vec3 diff, Attribute attribute) const { return GetShootDirection(diff, attribute); }
  Vec4 SampleLinearGrid(Vec2 coordinate, Attribute attribute) const;
  Vec4 SamplePoint(Vec2 coordinate, Attribute attribute) const;
  /// Without bounds checks.
  const Attributes& SamplePoint(Vec2 coordinate) const;
  Vec2 size() const { return Vec2(MaxZ, MaxY - MinY); }
  int CoordinateToIndex(Vec2 coordinate) const;

  // The search.

  /// Searches the cells unless they exist: `Setup`, then `passes` of `Iterate`. Offline work; the
  /// game only falls back on it for a grid stored without its cells.
  void Build();
  /// At play: the stored cells, or a search with a warning when they are missing.
  void EnsureBuilt();
  bool Complete() const;
  void Setup();
  void Iterate();
  void Iterate100();

  int MinY = -5;
  int MaxY = 2;  ///< One above the highest row.
  int MaxZ = 5;  ///< Columns; distances 0 to MaxZ - 1.
  CostFunction costFunction;
  CostFunction validFunction;
  ProjectileSettings settings;
  float maxValidRadius = 0;
  std::vector<Trajectory> trajectories;
  Vec2 test{0};
  int passes = 150;  ///< Of the search that `Build` runs.
  int seed = 1;      ///< Of that search.
};

}  // namespace skerwind
