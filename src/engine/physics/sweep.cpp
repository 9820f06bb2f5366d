#include "engine/physics/sweep.h"

#include <algorithm>
#include <span>

namespace engine {
namespace {

/// Lets a ray through the shared edge of two triangles hit at least one of them.
constexpr float kEdgeSlack = 1e-5f;
constexpr float kParallel = 1e-12f;
constexpr Vec3 kAxes[] = {kRight, kUp, kForward};

Vec3 FaceNormal(const Triangle& t) { return Cross(t[1] - t[0], t[2] - t[0]); }

/// Whether `point` lies over the face. `normal` is the triangle's `FaceNormal`.
bool IsOverFace(Vec3 point, const Triangle& t, Vec3 normal) {
  const float slack = -kEdgeSlack * SqrLength(normal);
  for (int i = 0; i < 3; ++i) {
    if (Dot(Cross(t[(i + 1) % 3] - t[i], point - t[i]), normal) < slack) return false;
  }
  return true;
}

/// When a point that starts `offset` from a centre, and moves by `velocity`, comes within `radius`.
std::optional<float> TimeToReach(Vec3 offset, Vec3 velocity, float radius) {
  const float sqrSpeed = SqrLength(velocity);
  if (sqrSpeed < kParallel) return std::nullopt;
  const float nearestTime = -Dot(offset, velocity) / sqrSpeed;
  const float spare = radius * radius - SqrLength(offset + velocity * nearestTime);
  if (spare < 0) return std::nullopt;
  const float time = nearestTime - std::sqrt(spare / sqrSpeed);
  return time >= 0 ? std::optional(time) : std::nullopt;
}

std::optional<Impact> SweepRoundAgainstCapsule(const Sweep& sweep, Vec3 a, Vec3 b, float radius) {
  const auto& [origin, direction] = sweep.ray;
  const float reach = radius + sweep.radius;
  if (SqrDistance(origin, ClosestOnSegment(origin, a, b)) <= reach * reach) return std::nullopt;

  float time = std::min(TimeToReach(origin - a, direction, reach).value_or(kInfinity),
                        TimeToReach(origin - b, direction, reach).value_or(kInfinity));
  const Vec3 core = b - a;
  const std::optional<float> side =
      TimeToReach(ProjectOnPlane(origin - a, core), ProjectOnPlane(direction, core), reach);
  if (side) {
    const float along = Dot(sweep.ray.GetPoint(*side) - a, core);
    if (along >= 0 && along <= SqrLength(core)) time = std::min(time, *side);
  }
  if (time > sweep.distance || std::isinf(time)) return std::nullopt;

  const Vec3 center = sweep.ray.GetPoint(time);
  const Vec3 onCore = ClosestOnSegment(center, a, b);
  const Vec3 normal = Normalized(center - onCore);
  return Impact{time, onCore + normal * radius, normal};
}

std::optional<Impact> SweepRoundAgainstTriangle(const Sweep& sweep, const Triangle& t, Vec3 face) {
  const Vec3 origin = sweep.ray.origin;
  const float radius = sweep.radius;
  const Vec3 normal = face / Length(face);
  const float height = Dot(origin - t[0], normal);
  if (height < 0) return std::nullopt;

  const float descent = -Dot(sweep.ray.direction, normal);
  if (height >= radius) {
    const float time = (height - radius) / descent;
    if (descent <= 0 || time > sweep.distance) return std::nullopt;
    const Vec3 point = sweep.ray.GetPoint(time) - normal * radius;
    if (IsOverFace(point, t, face)) return Impact{time, point, normal};
  } else if (SqrDistance(origin, ClosestOnTriangle(origin, t)) <= radius * radius) {
    return std::nullopt;
  }
  if (radius == 0) return std::nullopt;
  std::optional<Impact> nearest;
  for (int i = 0; i < 3; ++i) {
    KeepNearer(nearest, SweepRoundAgainstCapsule(sweep, t[i], t[(i + 1) % 3], 0));
  }
  return nearest;
}

/// The times along a sweep within which no axis tried so far parts the two shapes.
struct SweptSpan {
  float entry = -kInfinity;
  float exit;
  Vec3 normal{0};

  /// Narrows the span by one axis, on which the other shape lies from `low` to `high` from the
  /// sweep's start and the sweep moves `speed` a unit of time.
  void Along(Vec3 axis, float low, float high, float speed) {
    if (speed == 0) {
      if (low > 0 || high < 0) exit = -kInfinity;
      return;
    }
    exit = std::min(exit, (speed > 0 ? high : low) / speed);
    if (const float time = (speed > 0 ? low : high) / speed; time > entry) {
      entry = time;
      normal = speed > 0 ? -axis : axis;
    }
  }
  bool Meets() const { return !(entry <= 0 || entry > exit); }
};

/// Finds when a moving box meets a convex shape: the time from which no axis parts them.
class SeparatingAxes {
 public:
  SeparatingAxes(const Sweep& sweep, std::span<const Vec3> corners)
      : sweep(sweep), corners(corners), span{.exit = sweep.distance} {
    for (int i = 0; i < 3; ++i) boxAxes[i] = sweep.rotation * kAxes[i];
  }

  std::optional<Impact> Find(std::span<const Vec3> faces, std::span<const Vec3> edges) {
    for (const Vec3& face : faces) Test(face);
    for (const Vec3& boxAxis : std::span(boxAxes, sweep.IsBox() ? 3 : 0)) {
      Test(boxAxis);
      for (const Vec3& edge : edges) Test(Cross(boxAxis, edge));
    }
    if (!span.Meets()) return std::nullopt;
    return Impact{span.entry, sweep.ray.GetPoint(span.entry) - span.normal * BoxReach(span.normal),
                  span.normal};
  }

 private:
  float BoxReach(Vec3 axis) const {
    float reach = 0;
    for (int i = 0; i < 3; ++i) reach += std::abs(Dot(axis, boxAxes[i])) * sweep.halfSize[i];
    return reach;
  }

  void Test(Vec3 axis) {
    if (SqrLength(axis) < kParallel) return;
    axis /= Length(axis);
    float low = kInfinity, high = -kInfinity;
    for (const Vec3& corner : corners) {
      const float along = Dot(corner - sweep.ray.origin, axis);
      low = std::min(low, along);
      high = std::max(high, along);
    }
    low -= BoxReach(axis);
    high += BoxReach(axis);
    span.Along(axis, low, high, Dot(sweep.ray.direction, axis));
  }

  const Sweep& sweep;
  std::span<const Vec3> corners;
  Vec3 boxAxes[3];
  SweptSpan span;
};

/// Bit 0 of the index picks the x side, bit 1 the y side and bit 2 the z side.
std::array<Vec3, 8> CornersOf(Vec3 halfSize) {
  std::array<Vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    corners[i] = halfSize * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
  }
  return corners;
}

/// Far more than the exact tests round by, for a sweep that starts so far from the box's centre
/// and goes so far.
float Slack(const Sweep& sweep) {
  return 1e-3f + 1e-4f * (Length(sweep.ray.origin) + std::min(sweep.distance, 1e6f));
}

/// Whether the sweep's line, over its distance, passes by the upright box from `low` to `high`
/// grown by `grown` on every side by more than `slack`: then the exact tests of what the box holds
/// could not meet it either.
bool ClearlyMisses(const Sweep& sweep, Vec3 low, Vec3 high, float grown, float slack) {
  const Ray& ray = sweep.ray;
  float entry = 0, exit = sweep.distance;
  for (int i = 0; i < 3; ++i) {
    const float from = std::min(low[i], high[i]) - grown - slack;
    const float to = std::max(low[i], high[i]) + grown + slack;
    const float origin = ray.origin[i], speed = ray.direction[i];
    if (speed == 0) {
      if (origin < from || origin > to) return true;
      continue;
    }
    const float a = (from - origin) / speed, b = (to - origin) / speed;
    entry = std::max(entry, std::min(a, b));
    exit = std::min(exit, std::max(a, b));
  }
  return entry > exit;
}

std::optional<Impact> SweepSphereAgainstBox(const Sweep& sweep, Vec3 halfSize) {
  const Vec3 origin = sweep.ray.origin;
  if (Distance(origin, glm::clamp(origin, -halfSize, halfSize)) <= sweep.radius)
    return std::nullopt;

  // The centre stops at a rounded box: three slabs, and a capsule along each edge.
  std::optional<Impact> nearest;
  const std::array<Vec3, 8> corners = CornersOf(halfSize);
  // A sphere that rests on a face or moves along it passes the other slabs and most edges far
  // away, and those are left out.
  const float slack = Slack(sweep);
  for (int axis = 0; axis < 3; ++axis) {
    const Vec3 slab = halfSize + kAxes[axis] * sweep.radius;
    if (!ClearlyMisses(sweep, -slab, slab, 0, slack)) {
      auto onSlab = SweepBox({sweep.ray, sweep.distance}, slab);
      if (onSlab && onSlab->normal[axis] != 0) {
        onSlab->point -= onSlab->normal * sweep.radius;
        KeepNearer(nearest, onSlab);
      }
    }
    const int bit = 1 << axis;
    for (int i = 0; i < 8; ++i) {
      if (i & bit) continue;
      if (ClearlyMisses(sweep, corners[i], corners[i | bit], sweep.radius, slack)) continue;
      KeepNearer(nearest, SweepRoundAgainstCapsule(sweep, corners[i], corners[i | bit], 0));
    }
  }
  return nearest;
}

/// Advances by the gap that is left, again and again, which can never overshoot.
std::optional<Impact> SweepBoxAgainstCapsule(const Sweep& sweep, Vec3 a, Vec3 b, float radius) {
  constexpr int kMostSteps = 32;
  constexpr int kRefinements = 24;
  constexpr float kTouching = 1e-4f;
  const Quat toBox = Inverse(sweep.rotation);
  float time = 0;
  for (int step = 0; step < kMostSteps && time <= sweep.distance; ++step) {
    const Vec3 center = sweep.ray.GetPoint(time);
    Vec3 onBox = center, onCore = a;
    for (int i = 0; i < kRefinements; ++i) {
      onCore = ClosestOnSegment(onBox, a, b);
      const Vec3 local = glm::clamp(toBox * (onCore - center), -sweep.halfSize, sweep.halfSize);
      onBox = center + sweep.rotation * local;
    }
    const Vec3 normal = Normalized(onBox - onCore);
    const float gap = Distance(onBox, onCore) - radius;
    if (gap < kTouching)
      return step > 0 ? std::optional(Impact{time, onBox, normal}) : std::nullopt;
    const float approach = -Dot(sweep.ray.direction, normal);
    if (approach <= 0) break;
    time += gap / approach;
  }
  return std::nullopt;
}

}  // namespace

Vec3 Sweep::Reach() const {
  if (!IsBox()) return Vec3(radius);
  Vec3 reach = kZero;
  for (int i = 0; i < 3; ++i) reach += glm::abs(rotation * kAxes[i]) * halfSize[i];
  return reach;
}

std::optional<Impact> SweepTriangle(const Sweep& sweep, const Triangle& t) {
  const Vec3 face = FaceNormal(t);
  if (!sweep.IsBox()) return SweepRoundAgainstTriangle(sweep, t, face);
  if (Dot(face, sweep.ray.direction) > 0) return std::nullopt;
  const Vec3 edges[] = {t[1] - t[0], t[2] - t[1], t[0] - t[2]};
  return SeparatingAxes(sweep, t).Find({&face, 1}, edges);
}

namespace {

/// A point's sweep at the box by the three faces' axes, each step the one that `SeparatingAxes`
/// takes, so that the answers come out to the same bits for finite rays and boxes: along an axis
/// the corners lie on the two faces across it, and a point reaches nothing about itself. A NaN in
/// one axis alone can answer otherwise; a cast's turn spreads one to all three, which both miss.
std::optional<Impact> PointAgainstBox(const Sweep& sweep, Vec3 halfSize) {
  constexpr float kNoReach = 0;
  SweptSpan span{.exit = sweep.distance};
  for (int i = 0; i < 3; ++i) {
    const float origin = sweep.ray.origin[i];
    const float a = -halfSize[i] - origin, b = halfSize[i] - origin;
    span.Along(kAxes[i], std::min(a, b) - kNoReach, std::max(a, b) + kNoReach,
               sweep.ray.direction[i]);
  }
  if (!span.Meets()) return std::nullopt;
  return Impact{span.entry, sweep.ray.GetPoint(span.entry) - span.normal * kNoReach, span.normal};
}

}  // namespace

std::optional<Impact> SweepBox(const Sweep& sweep, Vec3 halfSize) {
  if (sweep.radius > 0) return SweepSphereAgainstBox(sweep, halfSize);
  // Rays and the slabs above, in an eighth of the instructions.
  if (!sweep.IsBox()) return PointAgainstBox(sweep, halfSize);
  return SweepBoxByAxes(sweep, halfSize);
}

std::optional<Impact> SweepBoxByAxes(const Sweep& sweep, Vec3 halfSize) {
  const std::array<Vec3, 8> corners = CornersOf(halfSize);
  return SeparatingAxes(sweep, corners).Find(kAxes, kAxes);
}

std::optional<Impact> SweepCapsule(const Sweep& sweep, Vec3 a, Vec3 b, float radius) {
  return sweep.IsBox() ? SweepBoxAgainstCapsule(sweep, a, b, radius)
                       : SweepRoundAgainstCapsule(sweep, a, b, radius);
}

Vec3 ClosestOnSegment(Vec3 point, Vec3 a, Vec3 b) {
  const float sqrLength = SqrDistance(a, b);
  return sqrLength > 0 ? Lerp(a, b, Dot(point - a, b - a) / sqrLength) : a;
}

Vec3 ClosestOnTriangle(Vec3 point, const Triangle& t) {
  const Vec3 face = FaceNormal(t);
  if (IsOverFace(point, t, face)) return point - Project(point - t[0], face);
  Vec3 closest = t[0];
  for (int i = 0; i < 3; ++i) {
    const Vec3 onEdge = ClosestOnSegment(point, t[i], t[(i + 1) % 3]);
    if (SqrDistance(point, onEdge) < SqrDistance(point, closest)) closest = onEdge;
  }
  return closest;
}

}  // namespace engine
