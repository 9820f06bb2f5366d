/*
 * Finds launch velocities for a grid of targets by random search, and reads them back as blended
 * shots. `Build` makes the cells with `Setup` and then refines them pass by pass, where each
 * candidate is flown step by step with the same `Projectile` settings and judged by the two
 * formulas. Lookups only read `trajectories`, so the cells must exist first, which `EnsureBuilt`
 * sees to. The search works in a vertical plane, x forward and y up; lookups turn the result
 * toward the real target.
 */
#include "game/units/ranged/trajectory_utility.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/random.h"

namespace skerwind {

DECLARE(TrajectoryUtility) {
  FIELDS(MinY, MaxY, MaxZ, costFunction, validFunction, settings, maxValidRadius, trajectories,
         test, passes, seed);
}

float TrajectoryUtility::CostFunction::GetCost(float minDist, float impactSpeed, float height,
                                               float time, float targetX, float targetY,
                                               float impactX, float impactY, float velocityX,
                                               float velocityY) {
  // The values go by position, so their order must match `kParameters`.
  return EvaluateFloat(std::array<double, 10>{minDist, impactSpeed, height, time, targetX, targetY,
                                              impactX, impactY, velocityX, velocityY});
}

bool TrajectoryUtility::CostFunction::GetBool(float minDist, float impactSpeed, float height,
                                              float time, float targetX, float targetY,
                                              float impactX, float impactY, float velocityX,
                                              float velocityY) {
  return EvaluateBool(std::array<double, 10>{minDist, impactSpeed, height, time, targetX, targetY,
                                             impactX, impactY, velocityX, velocityY});
}

// The grid at play.

int TrajectoryUtility::CoordinateToIndex(Vec2 coordinate) const {
  // Cells lie row by row, x being the distance and y the row above `MinY`. With 5 columns,
  // distance 3 in row 2 is index 13, and `Setup` turns 13 back into distance 3 at height `MinY` +
  // 2. Fractions are cut off.
  return static_cast<int>(coordinate.x) + static_cast<int>(coordinate.y) * MaxZ;
}

const Attributes& TrajectoryUtility::SamplePoint(Vec2 coordinate) const {
  return trajectories.at(static_cast<size_t>(CoordinateToIndex(coordinate))).attributes;
}

TrajectorySample TrajectoryUtility::Sample(Vec3 diff) const {
  const Vec2 gridSize = size();
  // Heights become rows counted from zero: with `MinY` at -5, a target 3 below the shooter is in
  // row 2.
  const float h = diff.y - static_cast<float>(MinY);
  if (h < 0 || h > gridSize.y - 1) return {};
  const float d = std::sqrt(diff.x * diff.x + diff.z * diff.z);
  if (d > gridSize.x - 1) return {};
  // `SamplePoint` reads with `at`, which throws on a missing cell, so a grid not yet filled gives
  // an invalid sample here instead.
  if (trajectories.size() < static_cast<size_t>(gridSize.x * gridSize.y)) return {};
  // Straight above or below there is no way to face; such a shot goes nowhere.
  if (d <= 0) return {};
  const Vec2 dirXZ = Vec2(diff.x, diff.z) / d;
  const Vec2 c(std::min(d, gridSize.x - 1), std::clamp(h, 0.0f, gridSize.y - 1));
  // On a whole coordinate floor and ceiling are the same cell, so the last column and row never
  // read past the grid. Floor plus one would reach into the next row there, even if at zero
  // weight.
  const Vec2 f = glm::floor(c), g = glm::ceil(c);
  const Vec2 t = c - f;
  // At (2.25, 3.5) the weights are 0.375 for the lower near cell, 0.125 for the lower far one, and
  // again 0.375 and 0.125 for the row above.
  const Attributes blended =
      SamplePoint(f) * ((1 - t.x) * (1 - t.y)) + SamplePoint(Vec2(g.x, f.y)) * (t.x * (1 - t.y)) +
      SamplePoint(Vec2(f.x, g.y)) * ((1 - t.x) * t.y) + SamplePoint(g) * (t.x * t.y);
  return TrajectorySample(dirXZ, blended);
}

Vec4 TrajectoryUtility::SamplePoint(Vec2 coordinate, Attribute attribute) const {
  const Vec2 gridSize = size();
  if (coordinate.x < 0 || coordinate.x >= gridSize.x || coordinate.y < 0 ||
      coordinate.y >= gridSize.y)
    return Vec4(0);
  const int index = CoordinateToIndex(coordinate);
  if (index < 0 || static_cast<size_t>(index) >= trajectories.size()) return Vec4(0);
  const Attributes& a = trajectories[static_cast<size_t>(index)].attributes;
  Vec2 field(0);
  switch (attribute) {
    case Attribute::StartVelocity:
      field = a.startVelocity;
      break;
    case Attribute::HighPoint:
      field = a.highPoint;
      break;
    case Attribute::ImpactVelocity:
      field = a.impactVelocity;
      break;
    case Attribute::ImpactTime:
      field = Vec2(a.impactTime, 0);
      break;
    case Attribute::MidPoint:
      field = a.midPoint;
      break;
  }
  // z counts the cell as present and w as valid, so that blending sums both shares. Outside the
  // grid all four are zero.
  return Vec4(field.x, field.y, 1, a.valid() ? 1 : 0);
}

Vec4 TrajectoryUtility::SampleLinearGrid(Vec2 coordinate, Attribute attribute) const {
  const Vec2 f = glm::floor(coordinate);
  const Vec2 t = coordinate - f;
  const Vec4 sum = SamplePoint(f, attribute) * ((1 - t.x) * (1 - t.y)) +
                   SamplePoint(f + Vec2(1, 0), attribute) * (t.x * (1 - t.y)) +
                   SamplePoint(f + Vec2(0, 1), attribute) * ((1 - t.x) * t.y) +
                   SamplePoint(f + Vec2(1, 1), attribute) * (t.x * t.y);
  // At least half of the weight must lie on valid cells. As w is never above z, this also keeps
  // the division below from meeting zero.
  if (sum.w < 0.5f) return Vec4(0);
  // Makes up for corners beyond the edge: a quarter step past the last column leaves z at 0.75,
  // and dividing by it restores the field's full size. Invalid cells inside the grid still share
  // in the field.
  const Vec4 q = sum / sum.z;
  return Vec4(q.x, q.y, 0, sum.w);
}

Vec4 TrajectoryUtility::GetShootDirection(Vec3 diff, Attribute attribute) const {
  const Vec3 flat(diff.x, 0, diff.z);
  const Vec4 r = SampleLinearGrid(Vec2(Length(flat), diff.y - static_cast<float>(MinY)), attribute);
  const Vec3 n = Normalized(flat);
  // The field's x is horizontal, so it is spread over x and z along the target's bearing, while y
  // stays vertical.
  return Vec4(r.x * n.x, r.y, r.x * n.z, r.w);
}

// The search.

TrajectoryUtility::Trajectory::Trajectory(Vec3 target, const ProjectileSettings& settings,
                                          TrajectoryUtility& utility)
    : end(target) {
  const Vec2 toward = Normalized(Vec2(end.x, end.y));
  attributes = Attributes(toward * ((settings.maxSpeed + settings.minSpeed) / 2));
  // Called for what it writes into `attributes`, validity included; the cost itself is not kept.
  // It reads `end`, which is set by then.
  GetCost(attributes, settings, utility);
}

Vec3 TrajectoryUtility::Trajectory::ClampVelocity(Vec3 v, const ProjectileSettings& settings) {
  const float length = Length(v);
  Vec3 clamped =
      length > 0 ? v / length * std::clamp(length, settings.minSpeed, settings.maxSpeed) : v;
  // Shots always go forward, so a backward candidate is mirrored. With speeds from 4 to 10, (-9,
  // 12) has length 15, shrinks to (-6, 8) and becomes (6, 8). A zero velocity stays zero.
  clamped.x = std::abs(clamped.x);
  return clamped;
}

Projectile TrajectoryUtility::Trajectory::GetProjectile(const ProjectileSettings& settings) const {
  return Projectile(Vec3(attributes.startVelocity, 0), settings);
}

float TrajectoryUtility::Trajectory::GetCost(Attributes& a, const ProjectileSettings& settings,
                                             TrajectoryUtility& utility) {
  Projectile projectile(Vec3(a.startVelocity, 0), settings);
  float best = std::numeric_limits<float>::max();
  float height = 0;
  bool anyValid = false;
  for (int k = 0;; ++k) {
    const Vec3 p0 = projectile.pos;
    projectile.Step();
    const Vec3 p1 = projectile.pos;
    // Heights count from the launch, so a flight that never rises above it leaves `highPoint` as
    // the record had it.
    if (p1.y > height) {
      a.highPoint = Vec2(p1.x, p1.y);
      height = p1.y;
    }
    const Vec3 segment = p1 - p0;
    // The nearest point may lie between two steps, so the target is projected onto the segment.
    // From (0, 0) to (2, 0) with the target at (1.5, 1), `along` is 0.75 and the squared distance
    // 1. The clamp keeps the point within the step, and a step without length uses its start.
    const float along = SqrLength(segment) > 0
                            ? std::clamp(Dot(end - p0, segment) / SqrLength(segment), 0.0f, 1.0f)
                            : 0.0f;
    const float s = SqrDistance(p0 + segment * along, end);
    const Vec3 v = projectile.velocity;
    const float time = Time::kFixedStep * static_cast<float>(k);
    const bool okay = utility.validFunction.GetBool(s, Length(v), height, time, end.x, end.y, v.x,
                                                    v.y, a.startVelocity.x, a.startVelocity.y);
    anyValid = anyValid || okay;
    // Until a step passes the test, the nearest so far is taken as the impact. From the first
    // passing step on, only passing ones can replace it, and only if nearer than the best.
    if (anyValid ? okay && s < best : s < best) {
      a.impactVelocity = Vec2(v.x, v.y);
      a.impactTime = time;
      best = s;
    }
    // A falling shot below its target cannot come back to it; the step limit ends all others.
    if ((v.y < 0 && p1.y < end.y) || k >= kMaxSteps - 1) break;
  }
  const float minDist = std::sqrt(best);
  const float impactSpeed = Length(a.impactVelocity);
  a.SetValid(utility.validFunction.GetBool(minDist, impactSpeed, a.highPoint.y, a.impactTime, end.x,
                                           end.y, a.impactVelocity.x, a.impactVelocity.y,
                                           a.startVelocity.x, a.startVelocity.y));
  return utility.costFunction.GetCost(minDist, impactSpeed, a.highPoint.y, a.impactTime, end.x,
                                      end.y, a.impactVelocity.x, a.impactVelocity.y,
                                      a.startVelocity.x, a.startVelocity.y);
}

void TrajectoryUtility::Trajectory::CalculateMidPoint(Attributes& a,
                                                      const ProjectileSettings& settings) {
  Projectile projectile(Vec3(a.startVelocity, 0), settings);
  const float half = a.impactTime / 2;
  for (float time = 0; time < half; time += Time::kFixedStep) projectile.Step();
  const Vec2 m(projectile.pos.x, projectile.pos.y);
  const float ss = a.startVelocity.y / a.startVelocity.x;
  const float si = a.impactVelocity.y / a.impactVelocity.x;
  // Where the tangent at launch, y = ss * x, crosses the tangent at impact through `end`. With
  // slopes 1 and -1 and the target at (4, 0) that is (2, 2); a half-time point of (2, 1) is then
  // pulled up to (2, 1.3).
  const float x = (end.y - si * end.x) / (ss - si);
  const Vec2 crossing(x, ss * x);
  // Without horizontal speed, or with parallel tangents, the half-time point stands alone.
  a.midPoint =
      std::isfinite(crossing.x) && std::isfinite(crossing.y) ? m + 0.3f * (crossing - m) : m;
}

float TrajectoryUtility::Trajectory::Iterate(const ProjectileSettings& settings,
                                             TrajectoryUtility& utility) {
  attributes.startVelocity = Vec2(ClampVelocity(Vec3(attributes.startVelocity, 0), settings));
  // Costed afresh, since clamping may have changed the velocity and no cost is stored between
  // passes.
  float current = GetCost(attributes, settings, utility);
  // `g` scales the random change, small tries first. An invalid cell gets five tries, 0.1 to 0.9;
  // a valid one gets two, 0.1 and 0.6. The stride follows the cell's state after each try.
  for (float g = 0.1f; g <= 1; g += attributes.valid() ? 0.5f : 0.2f) {
    const float r1 = Random::Range(-2 * settings.maxSpeed, 2 * settings.maxSpeed);
    const float r2 = Random::Range(-2 * settings.maxSpeed, 2 * settings.maxSpeed);
    const Vec3 candidate =
        ClampVelocity(Vec3(attributes.startVelocity + g * Vec2(r1, r2), 0), settings);
    Attributes fresh{Vec2(candidate)};
    const float cost = GetCost(fresh, settings, utility);
    // A valid flight never gives way to an invalid one, however cheap. An invalid one yields to
    // anything cheaper, which lets the search move toward valid ground.
    if (cost < current && (!attributes.valid() || fresh.valid())) {
      attributes = fresh;
      current = cost;
    }
  }
  // Done once for the flight that is kept, as accepted candidates come without a middle point.
  CalculateMidPoint(attributes, settings);
  return current;
}

void TrajectoryUtility::Setup() {
  const int count = MaxZ * (MaxY - MinY);
  trajectories.clear();
  // Reversed bounds give a negative count, which would turn into a huge size if it were not held
  // at zero.
  trajectories.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i)
    trajectories.emplace_back(Vec3(i % MaxZ, i / MaxZ + MinY, 0), settings, *this);
}

void TrajectoryUtility::Iterate() {
  if (costFunction.TryParseExpression() || validFunction.TryParseExpression()) return;
  for (Trajectory& cell : trajectories) cell.Iterate(settings, *this);
  float largest = 0;
  for (const Trajectory& cell : trajectories) {
    if (cell.valid()) largest = std::max(largest, cell.end.x);
  }
  // The farthest distance with a valid cell at any height, plus half a column: 4 gives 4.5, and no
  // valid cell at all gives 0.5.
  maxValidRadius = largest + 0.5f;
}

void TrajectoryUtility::Iterate100() {
  for (int i = 0; i < 100; ++i) Iterate();
}

bool TrajectoryUtility::Complete() const {
  // Compares only the number of cells. Cells found with other formulas, settings or seed still
  // count, so after such a change they must be cleared before `Build` searches again.
  return static_cast<int>(trajectories.size()) == MaxZ * (MaxY - MinY);
}

void TrajectoryUtility::EnsureBuilt() {
  if (Complete()) return;
  Log::Warning("{} has no stored trajectories, so they are searched now", Name());
  Build();
}

void TrajectoryUtility::Build() {
  if (Complete()) return;
  if (costFunction.TryParseExpression() || validFunction.TryParseExpression()) {
    costFunction.Validate();
    validFunction.Validate();
    // Leaves the cells as they were; with too few of them, `Sample` answers with an invalid
    // flight.
    return;
  }
  // Must live until the last pass, since all of them draw random numbers. The draws go cell by
  // cell, so another order of cells gives another grid from the same seed.
  const Random::ScopedSeed scoped(seed);
  Setup();
  for (int i = 0; i < passes; ++i) Iterate();
}

}  // namespace skerwind
