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
/// Steps in which a bow that reaches a house's walls is drawn back, down to its stern.
constexpr int kBowCuts = 20;
/// The least gap between a bow and a house's walls: room for a man, his margins included.
constexpr float kPassage = 0.3f;

/// Whether `p` lies inside the box grown by `margin`.
bool Within(const Footprints::Box& box, float margin, Vec2 p) {
  const Vec2 lo = box.min - Vec2(margin), hi = box.max + Vec2(margin);
  return !(p.x <= lo.x || p.x >= hi.x || p.y <= lo.y || p.y >= hi.y);
}

/// `to` out of the box grown by `margin`, across the side that `from` comes from.
bool OutOfBox(const Footprints::Box& box, float margin, Vec2 from, Vec2& to) {
  if (!Within(box, margin, to)) return false;
  const Vec2 lo = box.min - Vec2(margin), hi = box.max + Vec2(margin);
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

/// The point of the keel nearest `p`.
Vec2 OnKeel(const Footprints::Hull& hull, Vec2 p) {
  const Vec2 keel = hull.bow - hull.stern;
  const float length2 = Dot(keel, keel);
  const float t = length2 > 0 ? std::clamp(Dot(p - hull.stern, keel) / length2, 0.0f, 1.0f) : 0;
  return hull.stern + keel * t;
}

/// Whether `p` lies within the box round the hull's keel, grown by its reach and then some for
/// rounding: most points lie far from every hull, and one clearly outside that box is outside it.
bool NearKeel(const Footprints::Hull& hull, float margin, Vec2 p) {
  const float clear = (hull.beam + margin) * 1.01f + 0.01f;
  const Vec2 lo = glm::min(hull.stern, hull.bow) - Vec2(clear);
  const Vec2 hi = glm::max(hull.stern, hull.bow) + Vec2(clear);
  return !(p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y);
}

bool InHull(const Footprints::Hull& hull, float margin, Vec2 p) {
  if (!NearKeel(hull, margin, p)) return false;
  return Length(p - OnKeel(hull, p)) < hull.beam + margin;
}

/// `to` out of the hull grown by `margin`, sideways from the keel, with what is left of the step
/// turned toward the bow: the stern lies at sea, so a way round toward it would end between the
/// hull and the water. A step that starts inside the hull itself is let be; one that starts in the
/// margin round it, where the last step left him, is kept out.
bool OutOfHull(const Footprints::Hull& hull, float margin, Vec2 from, Vec2& to) {
  if (!InHull(hull, margin, to) || InHull(hull, 0, from)) return false;
  const Vec2 keel = hull.bow - hull.stern;
  const float length = Length(keel);
  const Vec2 forward = length > 0 ? keel / length : Vec2(0, 1);
  const Vec2 nearest = OnKeel(hull, to);
  const float reach = hull.beam + margin;
  Vec2 out = to - nearest;
  const float d = Length(out);
  if (d > 1e-6f) {
    out = out / d;
  } else {
    // On the keel itself: back to the side it came from.
    const Vec2 across(-forward.y, forward.x);
    out = Dot(from - nearest, across) < 0 ? -across : across;
  }
  const float along = Dot(to - from, forward), in = reach - d;
  const bool byTheBow = Dot(to - hull.stern, forward) >= length;
  to = nearest + out * reach;
  // Round the bow's end he is clear; along a side he keeps his pace, but bowward.
  if (byTheBow) return true;
  if (along < 0) to -= forward * (2 * along);
  if (std::abs(along) < kHeadOn * in) to += forward * in;
  return true;
}

}  // namespace

std::vector<Vec3> Footprints::WaysOut(Vec3 p, float margin, bool withHulls) const {
  const Vec2 at = Flat(p);
  std::vector<Vec2> ways;
  for (const Box& box : boxes) {
    const Vec2 lo = box.min - Vec2(margin), hi = box.max + Vec2(margin);
    if (at.x <= lo.x || at.x >= hi.x || at.y <= lo.y || at.y >= hi.y) continue;
    ways = {{lo.x, at.y}, {hi.x, at.y}, {at.x, lo.y}, {at.x, hi.y}};
    break;
  }
  for (const Hull& hull : hulls) {
    if (!ways.empty() || !withHulls) break;
    if (!InHull(hull, margin, at)) continue;
    const Vec2 keel = hull.bow - hull.stern;
    const float length = Length(keel);
    const Vec2 forward = length > 0 ? keel / length : Vec2(0, 1);
    const Vec2 nearest = OnKeel(hull, at), across(-forward.y, forward.x);
    const float reach = hull.beam + margin;
    ways = {nearest + across * reach, nearest - across * reach, hull.bow + forward * reach};
  }
  std::ranges::sort(ways, {}, [at](Vec2 way) { return Dot(way - at, way - at); });
  std::vector<Vec3> out;
  for (const Vec2& way : ways) out.emplace_back(way.x, p.y, way.y);
  return out;
}

bool Footprints::Apart(Vec3 p, float margin) const {
  const Vec2 at = Flat(p);
  // As each house's and each hull's own first test: a rounded sum or product grows with what it
  // adds up, so the rectangles' bounds, grown as one footprint's are, lie beyond every one of
  // theirs. Within them, each footprint is asked in turn.
  if (!boxes.empty()) {
    const Vec2 lo = boxesLow - Vec2(margin), hi = boxesHigh + Vec2(margin);
    if (!(at.x <= lo.x || at.x >= hi.x || at.y <= lo.y || at.y >= hi.y)) {
      for (const Box& box : boxes) {
        if (Within(box, margin, at)) return false;
      }
    }
  }
  if (!hulls.empty()) {
    const float clear = (widestBeam + margin) * 1.01f + 0.01f;
    const Vec2 lo = hullsLow - Vec2(clear), hi = hullsHigh + Vec2(clear);
    if (!(at.x < lo.x || at.x > hi.x || at.y < lo.y || at.y > hi.y)) {
      for (const Hull& hull : hulls) {
        if (NearKeel(hull, margin, at)) return false;
      }
    }
  }
  return true;
}

void Footprints::Surround() {
  if (!boxes.empty()) {
    boxesLow = boxes.front().min;
    boxesHigh = boxes.front().max;
  }
  for (const Box& box : boxes) {
    boxesLow = glm::min(boxesLow, box.min);
    boxesHigh = glm::max(boxesHigh, box.max);
  }
  if (!hulls.empty()) {
    hullsLow = hullsHigh = hulls.front().stern;
    widestBeam = hulls.front().beam;
  }
  for (const Hull& hull : hulls) {
    hullsLow = glm::min(hullsLow, glm::min(hull.stern, hull.bow));
    hullsHigh = glm::max(hullsHigh, glm::max(hull.stern, hull.bow));
    widestBeam = std::max(widestBeam, hull.beam);
  }
}

void Footprints::AddBox(const void* owner, const Bounds& bounds) {
  boxes.push_back({owner, Flat(bounds.Min()), Flat(bounds.Max())});
  Surround();
}

void Footprints::AddHull(const void* owner, Vec3 stern, Vec3 bow, float beam) {
  Hull hull{owner, Flat(stern), Flat(bow), beam};
  // A bow run up against a house stops a man's width short of its walls, so that nobody is held
  // between the two.
  const Vec2 keel = hull.bow - hull.stern;
  const auto touchesWalls = [&](Vec2 p) {
    return std::ranges::any_of(boxes, [&](const Box& box) {
      return Length(p - glm::clamp(p, box.min, box.max)) < hull.beam + kPassage;
    });
  };
  for (int cut = 1; cut <= kBowCuts && touchesWalls(hull.bow); ++cut) {
    hull.bow = hull.stern + keel * (1 - static_cast<float>(cut) / kBowCuts);
  }
  hulls.push_back(hull);
  Surround();
}

void Footprints::Remove(const void* owner) {
  std::erase_if(boxes, [owner](const Box& box) { return box.owner == owner; });
  std::erase_if(hulls, [owner](const Hull& hull) { return hull.owner == owner; });
  Surround();
}

void Footprints::Clear() {
  boxes.clear();
  hulls.clear();
}

bool Footprints::Inside(Vec3 p, float margin, bool withHulls) const {
  Vec2 moved = Flat(p);
  const Vec2 at = moved;
  return std::ranges::any_of(boxes,
                             [&](const Box& box) { return OutOfBox(box, margin, at, moved); }) ||
         (withHulls &&
          std::ranges::any_of(hulls, [&](const Hull& hull) { return InHull(hull, margin, at); }));
}

Vec3 Footprints::KeepOut(Vec3 from, Vec3 to, float margin, bool withHulls) const {
  if (Empty()) return to;
  const Vec2 start = Flat(from);
  Vec2 end = Flat(to);
  for (int round = 0; round < kRounds; ++round) {
    // The walls have the last word: a man squeezed between a house and a bow that reaches it is
    // left by the hull, which he may then walk out of, rather than in the house.
    bool moved = false;
    if (withHulls) {
      for (const Hull& hull : hulls) moved = OutOfHull(hull, margin, start, end) || moved;
    }
    for (const Box& box : boxes) moved = OutOfBox(box, margin, start, end) || moved;
    if (!moved) break;
  }
  return {end.x, to.y, end.y};
}

}  // namespace skerwind
