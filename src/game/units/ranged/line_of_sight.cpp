/*
 * Keeps a ranged unit's list of enemies that a lobbed shot can reach, best first. SetupLineOfSight
 * hooks Pass to the owner's state; every third update Pass tests one new candidate through
 * InSight, drops the dead, passes on the owner's threat, then rescores and sorts. GetSight does
 * the test itself: it samples the grid for the offset to the enemy and casts along the arc's legs.
 * InSight and Retarget can change the list between passes, so its order is fresh only after Pass.
 */
#include "game/units/ranged/line_of_sight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "game/foundation/scene/layer_master.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/units/agent.h"
#include "game/units/ranged/trajectory_utility.h"
#include "game/units/stun.h"
#include "game/units/worry.h"

namespace skerwind {

DECLARE(LineOfSight) { FIELDS(shieldBias, stunBias); }

namespace {

float SqrHorizontal(Vec3 a, Vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

}  // namespace

void LineOfSight::SetupLineOfSight(Ref<TrajectoryUtility> grid,
                                   const Shared<AgentState>& agentState, IThreat* owner) {
  threat = owner;
  threatComponent = Ref<Component>(dynamic_cast<Component*>(owner));
  trajectory = grid;
  enemies.clear();
  enemies.reserve(16);
  agentState->OnUpdate.Add(this, [this] { Pass(); });
  agentState->OnDeactivate.Add(this, [this] { enemies.clear(); });
  // Without a grid the radius is 0, and the strict `<` in both filters below then lets nobody
  // through.
  radius = trajectory ? trajectory->maxValidRadius : 0;
  sqRadius = radius * radius;
  const Ref<Agent> self = agent();
  const Ref<Faction> enemy = self->faction ? self->faction->enemy : Ref<Faction>();
  const float limit = sqRadius;
  // The first filter rejects a whole squad by the nearest point of its bounds, the second tests
  // single agents. Both hold a copy of the limit, so a later change to `sqRadius` does not reach
  // them.
  enemyEnumerator = AgentEnumerator::MultiFrameFunc(
      enemy,
      [self, limit](const Ref<Squad>& squad) {
        if (!self) return false;
        const Vec3 p = self->wPos;
        const Vec3 closest = squad->bounds.ClosestPoint(p);
        return SqrHorizontal(p, closest) < limit;
      },
      [self, limit](const Ref<Agent>& other) {
        return self && SqrHorizontal(self->wPos, other->wPos) < limit && other->groundedNow &&
               other->sceneObject->IsActiveInHierarchy();
      });
  // Units set up one after another get different slots and so run their passes on different
  // updates: a start value of 2 runs on the first update, 1 on the second, 0 on the third.
  updateFrameIterator = (updateFrameIterator + 1) % updateFrameInterval;
  updateFrame = updateFrameIterator;
}

void LineOfSight::Pass() {
  updateFrame = (updateFrame + 1) % updateFrameInterval;
  if (updateFrame != 0) return;
  if (enemyEnumerator) {
    const Ref<Agent> next = enemyEnumerator->Next();
    if (next) InSight(next);
  }
  // The raw `threat` pointer is used only while the component behind it still exists.
  const bool threatens = threat && threatComponent;
  for (size_t i = enemies.size(); i-- > 0;) {
    Sight& sight = enemies[i];
    if (!sight.agent || !sight.agent->IsAliveAndGrounded()) {
      enemies.erase(enemies.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (threatens && sight.agent->rangeWorry) sight.agent->rangeWorry->PoseThreat(*threat);
    sight.score = GetScore(sight);
  }
  // Sorting before the trim makes it cut the lowest scores.
  std::sort(enemies.begin(), enemies.end());
  if (enemies.size() > maxTargets) enemies.resize(maxTargets);
}

LineOfSight::Sight LineOfSight::target() const {
  for (const Sight& sight : enemies) {
    if (sight.agent) return sight;
  }
  return {};
}

// An enemy in sight replaces its old entry in place and keeps its rank until the next Pass; one
// that fails the test is removed at once.
LineOfSight::Sight LineOfSight::InSight(const Ref<Agent>& enemy) {
  const Sight s = GetSight(enemy);
  const auto same = [&](const Sight& entry) { return entry.agent == enemy; };
  if (s.agent) {
    const auto found = std::find_if(enemies.begin(), enemies.end(), same);
    if (found != enemies.end()) {
      *found = s;
    } else {
      enemies.push_back(s);
    }
  } else if (enemy) {
    std::erase_if(enemies, same);
  }
  return s;
}

LineOfSight::Sight LineOfSight::Retarget(const Sight& held) {
  // Tested once: a second test at once would make the same casts and meet the same answers.
  if (held.agent) {
    if (Sight sight = InSight(held.agent)) return sight;
  }
  return target();
}

Vec3 LineOfSight::FlownApex(const TrajectorySample& sample, const ProjectileSettings& settings) {
  // The grid's apex is blended from its four cells, while an arrow flies the blended launch,
  // whose arc can be lower and longer: a wall under the blended apex can stand in the real
  // path. The legs to the real apex lie under the arc, so a clear leg means a clear flight.
  Projectile flight(sample.startVelocity(), settings);
  Vec3 apex = flight.pos;
  // An upper bound on the climb: were the step 0.02 s, an impact time of 0.49 s would allow 25 + 1
  // = 26 steps. The loop normally ends sooner, when the arrow stops rising.
  const int steps = static_cast<int>(std::ceil(sample.impactTime() / Time::kFixedStep)) + 1;
  for (int step = 0; step < steps && flight.velocity.y > 0; ++step) {
    flight.Step(Time::kFixedStep);
    if (flight.pos.y > apex.y) apex = flight.pos;
  }
  return apex;
}

LineOfSight::Sight LineOfSight::GetSight(const Ref<Agent>& enemy) const {
  if (!enemy || !enemy->sceneObject->IsActiveInHierarchy() || !trajectory) return {};
  const Ref<Agent> self = const_cast<LineOfSight*>(this)->agent();
  if (!self) return {};
  const Vec3 a = self->WChestPos();
  const Vec3 b = enemy->WChestPos();
  const Vec3 diff = b - a;
  // The full distance counts here; the enumerator's filters compare only the horizontal one.
  if (Dot(diff, diff) > sqRadius) return {};
  const TrajectorySample sample = trajectory->Sample(diff);
  if (!sample.valid()) return {};
  const Vec3 p = a + FlownApex(sample, trajectory->settings);
  const LayerMask low = LayerMaster::arrowLow;
  const LayerMask high = LayerMaster::arrowHigh;
  // The target's cover is tested only where it decides something. The test of the shooter's
  // brought the low layers up to date and nothing moves before the next, so leaving it out
  // changes no later cast.
  const bool aCovered = Physics::CheckSphere(a, 0, low);
  const auto bCovered = [&] { return Physics::CheckSphere(b, 0, low); };
  Sight sight{enemy, low, low, 0};
  // The target is horizontally nearer than the apex, so the shot arrives while still rising and
  // one straight cast replaces the two legs. Low cover at either end switches that cast to the
  // high mask.
  if (SqrHorizontal(a, b) < SqrHorizontal(a, p)) {
    const bool covered = aCovered || bCovered();
    if (Raycast(a, b, covered ? high : low)) return {};
    sight.mask0 = covered ? high : low;
    sight.mask1 = low;
    return sight;
  }
  sight.mask0 = aCovered ? high : low;
  if (Raycast(a, p, sight.mask0)) return {};
  sight.mask1 = bCovered() ? high : low;
  if (Raycast(b, p, sight.mask1)) return {};
  return sight;
}

bool LineOfSight::GetTreatValid(const Ref<Agent>& victim) const {
  return std::any_of(enemies.begin(), enemies.end(),
                     [&](const Sight& sight) { return sight.agent == victim; });
}

// Nearer enemies win, by squared distance. With the default biases a shield bearer at distance 3
// scores -2 - 9 = -11, while a fallen enemy at 3.2 scores 2.5 - 10.24 = -7.74 and is preferred.
float LineOfSight::GetScore(const Sight& sight) const {
  const Ref<Agent> self = const_cast<LineOfSight*>(this)->agent();
  const Ref<Agent>& enemy = sight.agent;
  const float d2 = SqrDistance(self->WChestPos(), enemy->WChestPos());
  float bias = 0;
  if (enemy->stun && enemy->stun->fall && enemy->stun->fall->IsActive()) {
    bias = stunBias;
  } else if (enemy->shield) {
    bias = shieldBias;
  }
  return bias - d2 + (enemy->enemyDist < 1 ? 1.0f : 0.0f);
}

bool LineOfSight::Raycast(Vec3 start, Vec3 end, LayerMask mask) {
  return Physics::LineBlocked(start, end, mask);
}

void LineOfSight::OnDestroy() {
  trajectory = {};
  enemies.clear();
  threat = nullptr;
  threatComponent = {};
  enemyEnumerator.reset();
  AgentComponent::OnDestroy();
}

}  // namespace skerwind
