/*
 * Works out, for each spot-aimed ability, which spots can be targeted from which. GetCache lends
 * an ability a cache and queues the pair in inUse; Process, started by OnSetup, walks that queue
 * and asks the ability's targeter about each pair of spots. OnWipe stops the routine before it
 * clears the caches and returns them for the next level setup. The two targeters decide by
 * neighbour links and by a clear arrow arc.
 */
#include "game/navigation/spots/nav_spot_target_manager.h"

#include <algorithm>

#include "engine/content/content.h"
#include "engine/physics/physics.h"
#include "game/foundation/time/time_slicing.h"
#include "game/gameflow/island/island.h"
#include "game/heroes/abilities/nav_spot_targetable_ability.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/units/ranged/trajectory_utility.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "UPGRADES/COMMON/TOOLTIPS/NO_TARGETS"}};
}  // namespace

namespace skerwind {

DECLARE(NavSpotTargetManager) {}
DECLARE(AdjacencyTargeter) { FIELDS(allowSelf); }
DECLARE(ArcheryTargeter) {
  FIELDS(trajectoryCalculator, boxCastHalfExtent, targetHeightOffset, layers);
}

void NavSpotTargetCache::Resize(int capacity) {
  if (static_cast<int>(entries.size()) < capacity) entries.resize(capacity);
}

void NavSpotTargetCache::Reset() {
  // Clears the contents but keeps the size, so a reused cache needn't grow again for an island no
  // larger.
  for (Entry& entry : entries) entry = {};
}

NavSpotTargetCache* NavSpotTargetManager::GetCache(Ref<NavSpotTargetableAbility> ability) {
  // More spot-aimed abilities than caches get a fresh one, sized on first use.
  std::unique_ptr<NavSpotTargetCache> cache;
  if (available.empty()) {
    cache = std::make_unique<NavSpotTargetCache>();
  } else {
    cache = std::move(available.back());
    available.pop_back();
  }
  // The manager keeps ownership. This pointer survives growth of inUse, since only the unique_ptr
  // moves, not the cache.
  NavSpotTargetCache* lent = cache.get();
  inUse.emplace_back(ability, std::move(cache));
  if (ability) ability->cache = lent;
  return lent;
}

void NavSpotTargetManager::OnAwake(Ref<IslandGameplayManager>) {
  while (static_cast<int>(available.size()) < kPoolSize)
    available.push_back(std::make_unique<NavSpotTargetCache>());
}

void NavSpotTargetManager::OnSetup(Ref<Island> island) {
  const int count =
      island && island->navSpotter ? static_cast<int>(island->navSpotter->navSpots.size()) : 0;
  for (const auto& cache : available) cache->Resize(count);
  StartCoroutineTimed(Ref<Component>(this), kBudgetMilliseconds, Process(island));
}

void NavSpotTargetManager::OnWipe(Ref<Island>) {
  StopAllRoutines();
  for (auto& [ability, cache] : inUse) {
    cache->Reset();
    available.push_back(std::move(cache));
  }
  inUse.clear();
}

Routine<bool> NavSpotTargetManager::Process(Ref<Island> island) {
  if (!island || !island->navSpotter) co_return;
  // A copy, so the indices used for entries and mask bits stay fixed across the yields.
  const std::vector<NavSpot*> spots = island->navSpotter->navSpots;
  const int count = static_cast<int>(spots.size());
  size_t idx = 0;
  while (true) {
    // idx is kept between rounds, so an ability queued after the others are done is picked up when
    // the routine next resumes. For 30 spots each ability takes 900 steps.
    while (idx < inUse.size()) {
      // Copied out of the vector, because GetCache may append during a yield and invalidate
      // references into inUse.
      const Ref<NavSpotTargetableAbility> ability = inUse[idx].first;
      NavSpotTargetCache* cache = inUse[idx].second.get();
      const Ref<ITargeter> targeter = ability ? ability->targeter : Ref<ITargeter>();
      cache->Resize(count);
      for (int i = 0; targeter && i < count; ++i) {
        int best = -1;
        // Filled as a local copy and stored once the row is complete, so a reader never meets a
        // half-built mask and an unset message still means not worked out.
        NavSpotTargetCache::Entry entry = cache->entries.at(i);
        bool any = false;
        for (int j = 0; j < count; ++j) {
          // Starts from the highest reason so far, and the max below keeps it: reasons 2 then 1
          // leave 2. If no reason is stored, best stays -1 and the general term is used.
          int cur = best;
          const bool ok = targeter->IsTargetable(*spots[i], *spots[j], cur);
          entry.targetMask.Set(j, ok);
          any |= ok;
          best = std::max(best, cur);
          co_yield false;
        }
        const std::string message = best < 0 ? kNoTargets : targeter->GetErrorTerm(best);
        entry.errorMessage = any ? std::string() : message;
        cache->entries.at(i) = entry;
      }
      ++idx;
    }
    co_yield true;
  }
}

bool AdjacencyTargeter::IsTargetable(const NavSpot& origin, const NavSpot& target, int&) {
  if (allowSelf && &origin == &target) return true;
  // Empty neighbour slots are null and can't match the address of a target.
  return std::find(origin.neighbours.begin(), origin.neighbours.end(), &target) !=
         origin.neighbours.end();
}

bool ArcheryTargeter::IsTargetable(const NavSpot& origin, const NavSpot& target, int&) {
  if (&origin == &target) return false;
  return InSight(origin.transform->Position(), target.transform->Position());
}

bool ArcheryTargeter::InSight(Vec3 testPosition, Vec3 targeterPosition) const {
  if (!trajectoryCalculator) return false;
  const TrajectorySample arc = trajectoryCalculator->Sample(testPosition - targeterPosition);
  if (!arc.valid()) return false;
  // The sample is relative to targeterPosition, so its middle is shifted into world space before
  // the two legs are cast.
  const Vec3 mid = arc.midPoint() + targeterPosition;
  if (Blocked(targeterPosition, mid)) return false;
  // Only the testPosition end is raised, by 0.2 by default, which keeps the second leg from ending
  // right at ground level.
  return !Blocked(mid, testPosition + Vec3(0, targetHeightOffset, 0));
}

bool ArcheryTargeter::Blocked(Vec3 from, Vec3 to) const {
  const float length = Distance(from, to);
  const Ray ray(from, Normalized(to - from));
  // A ray replaces the box only when all three extents are zero; the default, flat in y alone,
  // still sweeps a box. Both casts stop at `to`, so whatever lies beyond doesn't count.
  if (boxCastHalfExtent == Vec3(0)) return static_cast<bool>(Physics::Raycast(ray, length, layers));
  return static_cast<bool>(Physics::BoxCast(ray, boxCastHalfExtent, length, layers));
}

}  // namespace skerwind
