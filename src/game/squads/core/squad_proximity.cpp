/*
 * Walks Squad::allLiving one entry per step, updating threats for just that squad. Destroyed
 * squads are swept out separately, when the count of destroyed squads has changed.
 */
#include "game/squads/core/squad_proximity.h"

#include <algorithm>

#include "engine/core/destroyed_count.h"
#include "engine/math/vector.h"

namespace skerwind {

DECLARE(SquadProximity) { FIELDS(radius); }

void SquadProximity::Step() {
  const std::vector<Ref<Squad>>& living = Squad::allLiving;
  // Wrapped on every step, because the list may have shrunk since the last one.
  if (++checkIndex >= static_cast<int>(living.size())) checkIndex = 0;
  if (living.empty()) return;
  const Ref<Squad> candidate = living[checkIndex];

  static const Class& squadClass = ClassOf<Squad>();
  if (const uint64_t deaths = DestroyedCount(squadClass); deaths != sweptAtDeaths) {
    sweptAtDeaths = deaths;
    // Runs backwards so that erasing does not shift entries still to be checked.
    for (size_t i = threats.size(); i-- > 0;)
      if (!threats[i]) threats.erase(threats.begin() + static_cast<std::ptrdiff_t>(i));
  }

  const Ref<Squad> self = squad();
  if (!self || !candidate || candidate == self || candidate->faction == self->faction) return;

  const auto found = std::ranges::find(threats, candidate);
  if (Near(*self, *candidate)) {
    if (found == threats.end()) threats.push_back(candidate);
  } else if (found != threats.end()) {
    threats.erase(found);
  }
}

bool SquadProximity::Near(const Squad& self, const Squad& other) const {
  // Needed because the points below can lie apart in overlapping boxes: spans 0 to 10 and 2 to 20
  // give 10 and 5.
  if (self.bounds.Intersects(other.bounds)) return true;
  const Vec3 mine = self.bounds.ClosestPoint(other.bounds.center);
  const Vec3 theirs = other.bounds.ClosestPoint(self.bounds.center);
  const Vec3 gap = mine - theirs;
  return glm::dot(gap, gap) < radius * radius;
}

}  // namespace skerwind
