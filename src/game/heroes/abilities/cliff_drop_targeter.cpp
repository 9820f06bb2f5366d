/*
 * Judges a jump from one spot to another by height, reach, depth and a clear path, in that order,
 * and stops at the first failure. Most failures leave a reason in `currErrorId`, which
 * `GetErrorTerm` turns into a text.
 */
#include "game/heroes/abilities/cliff_drop_targeter.h"

#include "engine/content/content.h"
#include "engine/physics/physics.h"
#include "game/navigation/spots/nav_spot.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "UPGRADES/COMMON/TOOLTIPS/PLUNGE_TOO_LOW"},
    {engine::RequireContent::Kind::Text, "UPGRADES/COMMON/TOOLTIPS/PLUNGE_TOO_HIGH"},
    {engine::RequireContent::Kind::Text, "UPGRADES/COMMON/TOOLTIPS/PLUNGE_TOO_FAR"}};
}  // namespace

namespace skerwind {

DECLARE(CliffDropTargeter) { FIELDS(layers); }

bool CliffDropTargeter::RayCast(Vec3 from, Vec3 to) const {
  const Vec3 offset = to - from;
  const float length = Length(offset);
  // Two equal points give no direction to cast along and count as clear.
  if (length <= 0) return false;
  return static_cast<bool>(Physics::Raycast(Ray(from, offset), length, layers));
}

bool CliffDropTargeter::IsTargetable(const NavSpot& origin, const NavSpot& target,
                                     int& currErrorId) {
  if (&origin == &target) return false;
  const Vec3 o = origin.transform->Position();
  const Vec3 g = target.transform->Position();
  const Vec3 d = g - o;
  if (o.y < kLowestOrigin) {
    currErrorId = static_cast<int>(Error::TooLow);
    return false;
  }
  // A spot out of reach fails without a reason. Offsets of 1 and 1 give 2 and pass; 1.5 and 0 give
  // 2.25 and fail.
  if (d.x * d.x + d.z * d.z > hRangeSqr) return false;
  if (d.y > -kLeastDrop) {
    currErrorId = static_cast<int>(Error::TooFar);
    return false;
  }
  // The way over the edge is blocked only when it is blocked whichever side of the spot one
  // leaves from; and nothing may stand over the landing.
  const float testHeight = o.y + heightAboveTestPos;
  // The path has two legs, both tested half a unit up: level from the origin to a point over the
  // target, then straight down.
  const Vec3 over(g.x, testHeight, g.z);
  bool allBlocked = true;
  for (const Vec3& side : {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(-1, 0, 0)}) {
    const Vec3 from = Vec3(o.x, testHeight, o.z) + side * 0.1f;
    if (!RayCast(from, over)) {
      allBlocked = false;
      break;
    }
  }
  if (allBlocked || RayCast(over, Vec3(g.x, g.y + heightAboveTestPos, g.z))) {
    currErrorId = static_cast<int>(Error::TooFar);
    return false;
  }
  // Tested last, so this reason is given only when the way is clear. With a limit of 2, drops down
  // to 2.05 pass.
  if (maxDropHeight + kDropSlack < -d.y) {
    currErrorId = static_cast<int>(Error::TooHigh);
    return false;
  }
  return true;
}

std::string CliffDropTargeter::GetErrorTerm(int errorId) {
  switch (static_cast<Error>(errorId)) {
    case Error::TooLow:
      return "UPGRADES/COMMON/TOOLTIPS/PLUNGE_TOO_LOW";
    case Error::TooHigh:
      return "UPGRADES/COMMON/TOOLTIPS/PLUNGE_TOO_HIGH";
    case Error::TooFar:
    default:
      return "UPGRADES/COMMON/TOOLTIPS/PLUNGE_TOO_FAR";
  }
}

}  // namespace skerwind
