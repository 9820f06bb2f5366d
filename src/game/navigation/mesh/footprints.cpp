#include "game/navigation/mesh/footprints.h"

#include <algorithm>
#include <cmath>

namespace skerwind {

namespace {

Vec2 Flat(Vec3 p) { return {p.x, p.z}; }

/// A step that loses no more than this share of its length to a wall keeps its own way along it.
constexpr float kHeadOn = 0.5f;
/// Footprints may touch: a step is kept out of all of them in a few rounds.
constexpr int kRounds = 3;

/// `to` out of the box grown by `margin`, across the side that `from` comes from.
bool OutOfBox(const Footprints::Box& box, float margin, Vec2 from, Vec2& to) {
  const Vec2 lo = box.min - Vec2(margin), hi = box.max + Vec2(margin);
  if (to.x <= lo.x || to.x >= hi.x || to.y <= lo.y || to.y >= hi.y) return false;
  // How far outside each side `from` lies; inside it, the side nearest `to` is taken.
  const float outside[4] = {lo.x - from.x, from.x - hi.x, lo.y - from.y, from.y - hi.y};
  const float depth[4] = {to.x - lo.x, hi.x - to.x, to.y - lo.y, hi.y - to.y};
  int side = 0;
  const bool fromOutside = *std::ranges::max_element(outside) > 0;
  for (int i = 1; i < 4; ++i) {
    if (fromOutside ? outside[i] > outside[side] : depth[i] < depth[side]) side = i;
  }
  const int axis = side / 2, along = 1 - axis;
  const float wall = side % 2 == 0 ? (axis == 0 ? lo.x : lo.y) : (axis == 0 ? hi.x : hi.y);
  const float in = depth[side];
  const float slid = to[along] - from[along];
  to[axis] = wall;
  if (std::abs(slid) < kHeadOn * in) {
    // Head on: round the nearer corner.
    const float middle = (lo[along] + hi[along]) * 0.5f;
    to[along] += to[along] < middle ? -in : in;
  }
  return true;
}

}  // namespace

std::vector<Vec3> Footprints::WaysOut(Vec3 p, float margin) const {
  const Vec2 at = Flat(p);
  std::vector<Vec2> ways;
  for (const Box& box : boxes) {
    const Vec2 lo = box.min - Vec2(margin), hi = box.max + Vec2(margin);
    if (at.x <= lo.x || at.x >= hi.x || at.y <= lo.y || at.y >= hi.y) continue;
    ways = {{lo.x, at.y}, {hi.x, at.y}, {at.x, lo.y}, {at.x, hi.y}};
    break;
  }
  std::ranges::sort(ways, {}, [at](Vec2 way) { return Dot(way - at, way - at); });
  std::vector<Vec3> out;
  for (const Vec2& way : ways) out.emplace_back(way.x, p.y, way.y);
  return out;
}

void Footprints::AddBox(const void* owner, const Bounds& bounds) {
  boxes.push_back({owner, Flat(bounds.Min()), Flat(bounds.Max())});
}

void Footprints::Remove(const void* owner) {
  std::erase_if(boxes, [owner](const Box& box) { return box.owner == owner; });
}

void Footprints::Clear() { boxes.clear(); }

bool Footprints::Inside(Vec3 p, float margin) const {
  Vec2 moved = Flat(p);
  const Vec2 at = moved;
  return std::ranges::any_of(boxes,
                             [&](const Box& box) { return OutOfBox(box, margin, at, moved); });
}

Vec3 Footprints::KeepOut(Vec3 from, Vec3 to, float margin) const {
  if (Empty()) return to;
  const Vec2 start = Flat(from);
  Vec2 end = Flat(to);
  for (int round = 0; round < kRounds; ++round) {
    bool moved = false;
    for (const Box& box : boxes) moved = OutOfBox(box, margin, start, end) || moved;
    if (!moved) break;
  }
  return {end.x, to.y, end.y};
}

}  // namespace skerwind
