/*
 * Lays out a squad's slots round its nav spot, separates overlapping ones and times when the
 * agents turn to the spot's way. UpdateFormation is the entry: it stops the running routines,
 * writes a fresh position and facing into the shared OrderPos of each slot, then starts SlotPusher
 * if a slot was blocked, and ArrivalWait as well. Squad events call it again, so the routines of
 * an old layout don't outlive it. Update runs beside them and trades slots between agents through
 * CentreSwap and SlotSwap.
 */
#include "game/navigation/spots/nav_spot_formation_squad.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/squads/core/squad_formation.h"
#include "game/squads/player/english_squad.h"

namespace skerwind {

DECLARE(NavSpotFormationSquad) { FIELDS(spawnAgentComponents); }

namespace {

/// Slots stand this much more than two radii apart.
constexpr float kSlotGap = 1.01f;
/// Each pass moves an overlapping pair this share of their overlap apart.
constexpr float kPushShare = 0.2f;
constexpr float kFacingSlope = 3;
/// The first agent this close to its slot starts the arrival wait; the others count this close.
constexpr float kFirstArrival = 0.1f;
constexpr float kArrival = 0.2f;
constexpr float kArrivalWait = 0.5f;
constexpr float kArrivalGrace = 0.2f;
constexpr float kTurnSpread = 0.2f;
constexpr float kSwapGain = 0.99f;

// One test on the sum catches a NaN in either coordinate, because NaN carries through addition.
bool HasValidPosition(const Agent* agent) {
  if (!agent || !agent->navPos.GetTri()) return false;
  const Vec2 xz = agent->navPos.PosXZ();
  return !std::isnan(xz.x + xz.y);
}

/// The soldier's walking order, when it is the one that his brain follows.
const EnglishPatherAgent* OwnOrder(const EnglishFormationAgent& formation, const Agent& agent) {
  // Null when the brain follows some other order; SwapShortens then falls back on what the current
  // orders report.
  const EnglishPatherAgent* pather = formation.agentPather.Get();
  const bool follows =
      pather && agent.brain && agent.brain->order == static_cast<const IAgentOrder*>(pather);
  return follows ? pather : nullptr;
}

/// What the agent's current order reports at `at`.
float OrderDistAt(Agent& agent, const NavPos& at) {
  if (!agent.brain || !agent.brain->order) return 0;
  return IAgentOrderExtension::GetOrderDist(*agent.brain->order, at);
}

/// Whether giving two soldiers each other's slots shortens their ways by enough. `at0` keeps the
/// field's distance at the first one's place for the next pair with him.
bool SwapShortens(const EnglishFormationAgent& c0, Agent& a0, const EnglishFormationAgent& c1,
                  Agent& a1, EnglishPatherAgent::FieldAt& at0) {
  // The cost of a pair is both ways plus the longer one again, so one long walk weighs more than
  // two even ones. With ways 2 and 1 the limit is (1 + 2 + 2) * 0.99 = 4.95: swapped ways of 1.5
  // and 1.5 cost 4.5 and pass, while 1 and 2 cost 5 and fail. The 1% margin keeps equal pairs from
  // trading back and forth.
  const float d0 = a0.orderDist, d1 = a1.orderDist;
  const float limit = (d1 + d0 + std::max(d0, d1)) * kSwapGain;
  const auto shortens = [limit](float a, float b) { return b + a + std::max(a, b) < limit; };
  const EnglishPatherAgent* p0 = OwnOrder(c0, a0);
  const EnglishPatherAgent* p1 = OwnOrder(c1, a1);
  // Each order is measured from the other soldier's place, which gives the way that soldier would
  // have to walk after the swap.
  if (!p0 || !p1) return shortens(OrderDistAt(a0, a1.navPos), OrderDistAt(a1, a0.navPos));

  // Near its slot a soldier's way is either the field's or the straight one, as a cast over the
  // mesh finds. The sum grows with each way, so the shorter and the longer of the two often
  // give the same answer, and the casts are then left out.
  const EnglishPatherAgent::OrderDistance a = p0->SampleOrderDistance(a1.navPos);
  const EnglishPatherAgent::OrderDistance b = p1->SampleOrderDistance(a0.navPos, &at0);
  // NaN breaks the ordering that minmax and the bounds below depend on, so such a pair is resolved
  // in full.
  if (std::isnan(a.field + a.slot + b.field + b.slot)) {
    return shortens(a.Resolve(a1.navPos), b.Resolve(a0.navPos));
  }
  const auto [aLow, aHigh] = std::minmax(a.field, a.slot);
  const auto [bLow, bHigh] = std::minmax(b.field, b.slot);
  // If even the two shorter ways fail, no outcome of the casts can pass; if the two longer ones
  // pass, none can fail.
  if (!shortens(aLow, bLow)) return false;
  if (shortens(aHigh, bHigh)) return true;
  // Resolves one way first, as knowing it may let the bounds of the other settle the answer
  // without a second cast.
  const float aWay = a.Resolve(a1.navPos);
  if (!shortens(aWay, bLow)) return false;
  if (shortens(aWay, bHigh)) return true;
  return shortens(aWay, b.Resolve(a0.navPos));
}

}  // namespace

void NavSpotFormationSquad::Setup(Ref<Squad> owner) {
  SquadCoordinatorAgentTracker::Setup(owner);
  if (const Ref<EnglishSquad> enSquad = owner.As<EnglishSquad>()) {
    enSquad->onSquadSpawnComplete.Add(this, [this] {
      // Agents spawned earlier also trigger UpdateFormation, but it returns until this flag is
      // set, so slots are laid out for the whole squad.
      squadSpawned = true;
      UpdateFormation();
    });
  }
}

void NavSpotFormationSquad::OnStart() {
  squadPather = squad ? squad->GetComponentInChildren<EnglishPatherSquad>(Inactive::Include)
                      : Ref<EnglishPatherSquad>();
  if (squadPather)
    squadPather->onPathTargetChanged.Add(
        this, [this](Ref<IPathTarget> target) { OnPathTargetChanged(target); });
  if (squad) {
    squad->onAgentSpawned.Add(this, [this](Ref<Agent>) { UpdateFormation(); });
    squad->onAgentRemoved.Add(this, [this](Ref<Agent>) { UpdateFormation(); });
  }
}

void NavSpotFormationSquad::OnAgentComponentAdded(Ref<EnglishFormationAgent> component) {
  // The slot is shared with the component, so positions and facings written through orders reach
  // the agent without another call.
  orders.push_back(component->orderPos);
  component->SetEnabled(IsEnabled());
}

void NavSpotFormationSquad::OnAgentComponentRemoved(Ref<EnglishFormationAgent> component) {
  // Matches by pointer, so the slot the component holds at this moment goes, wherever it stands in
  // the list.
  std::erase(orders, component->orderPos);
}

void NavSpotFormationSquad::OnEnable() {
  for (const Ref<EnglishFormationAgent>& component : agentComponents) {
    if (component) component->SetEnabled(true);
  }
}

void NavSpotFormationSquad::OnDisable() {
  for (const Ref<EnglishFormationAgent>& component : agentComponents) {
    if (component) component->SetEnabled(false);
  }
}

void NavSpotFormationSquad::SetNavSpot(Ref<NavSpot> newNavSpot) {
  navSpot = newNavSpot;
  SetEnabled(true);
  UpdateFormation();
}

void NavSpotFormationSquad::OnPathTargetChanged(Ref<IPathTarget> target) {
  StopAllRoutines();
  // A target that isn't a nav spot switches the formation off; it stays off until a spot is set
  // again.
  if (!target.As<NavSpot>()) SetEnabled(false);
}

float NavSpotFormationSquad::RadiusOf(const OrderPos& order) const {
  const Ref<Agent> agent = order.component ? order.component->agent() : Ref<Agent>();
  return agent ? agent->Radius() : Agent::kRadius;
}

Vec3 NavSpotFormationSquad::Facing(Vec3 newDir, const NavPos& at) {
  // Only the sideways lean of the normal counts, as y is dropped next; level ground leaves the
  // direction alone. With newDir (0, 0, 1) and normal (0.1, 0.99, 0) the flat sum is (0.3, 0, 1),
  // normalized to about (0.29, 0, 0.96).
  Vec3 dir = newDir + at.GetNormal() * kFacingSlope;
  dir.y = 0;
  return Normalized(dir);
}

void NavSpotFormationSquad::UpdateFormation() {
  // Comes before the early return, so a pusher or wait from the previous layout ends even when no
  // new one is made.
  StopAllRoutines();
  if (!sceneObject->IsActiveInHierarchy() || !IsEnabled() || !squadSpawned || !navSpot) return;
  Vec3 oldDir(0, 0, 1);
  float oldDist = 0;
  if (oldNavSpot) {
    Vec3 dir(0);
    // The old spot's field, read at the new spot, points back to the old one; negated, it gives
    // the direction of travel. Without an old spot the defaults of +z and distance 0 stand.
    oldNavSpot->SampleDistanceDir(navSpot->navPos, dir, oldDist);
    oldDir = -dir;
  }
  const Vec3 newDir = navSpot->lookDir;
  const SquadFormation formation(static_cast<int>(orders.size()), navSpot->meshBounds,
                                 navSpot->lookDir);
  bool anyBlocked = false;
  for (size_t i = 0; i < orders.size(); ++i) {
    OrderPos& order = *orders[i];
    // One grid unit becomes 2.02 radii, so agents with radius 0.1 stand 0.202 apart.
    const Vec3 offset = formation.Get(static_cast<int>(i)) * (RadiusOf(order) * kSlotGap * 2);
    NavPos p = navSpot->navPos;
    // A blocked walk leaves p short of its offset, where it may overlap other slots; the pusher is
    // needed only then.
    anyBlocked |= !p.Move(offset);
    order.idealFormPos = offset;
    order.navPos = p;
    order.lookDir = oldDir;
    order.push = Vec3(0);
  }
  if (anyBlocked) {
    Routine<> pusher = SlotPusher();
    // Runs the first few passes within this call, so agents don't set out for badly bunched slots;
    // the remaining passes take one frame each.
    for (int i = 0; i < kWarmupPasses && pusher.Step(); ++i) {
    }
    StartRoutine(std::move(pusher));
  }
  StartRoutine(ArrivalWait(oldDist, oldDir, newDir));
  // Stored last, since the travel direction above has to come from the spot held before.
  oldNavSpot = navSpot;
}

bool NavSpotFormationSquad::PushPass() {
  bool change = false;
  for (size_t i = 0; i < orders.size(); ++i) {
    for (size_t j = i + 1; j < orders.size(); ++j) {
      OrderPos& a = *orders[i];
      OrderPos& b = *orders[j];
      const Vec3 d = a.navPos.Pos() - b.navPos.Pos();
      const float r = (RadiusOf(a) + RadiusOf(b)) * kSlotGap;
      if (SqrLength(d) >= r * r) continue;
      const float len = Length(d);
      // Two slots on the same point have no direction between them, and dividing by zero would
      // give NaN, so a random one is drawn.
      const Vec3 u = len > 0 ? d / len : Random::InsideUnitSphere();
      // Negative while the slots overlap, hence the signs below. With r = 0.202 and len = 0.152,
      // each slot moves 0.01 away from the other and the overlap shrinks from 0.05 to 0.03.
      const Vec3 p = u * (len - r) * kPushShare;
      a.push -= p;
      b.push += p;
      change = true;
    }
  }
  // Pushes are applied after all pairs are measured, so the result of a pass doesn't depend on
  // positions already changed in it.
  for (const std::shared_ptr<OrderPos>& order : orders) {
    if (order->push == Vec3(0)) continue;
    order->navPos.MoveTo(order->navPos.Pos() + order->push);
    order->push = Vec3(0);
  }
  return change;
}

Routine<> NavSpotFormationSquad::SlotPusher() {
  while (PushPass()) co_yield NextFrame{};
  co_yield NextFrame{};
}

Routine<> NavSpotFormationSquad::ArrivalWait(float oldDist, Vec3 oldDir, Vec3 newDir) {
  // Waits only when the turn exceeds about 45 degrees and the move is long or the squad hadn't
  // arrived. An arrived squad moving 1.0 turns at once, and so does one moving 3.0 whose new
  // facing has a dot of 0.9 with its travel.
  const bool waitForArrival =
      (oldDist > kShortMove || !arrived) && Dot(oldDir, newDir) < kSharpTurn;
  if (waitForArrival) {
    arrived = false;
    for (const std::shared_ptr<OrderPos>& order : orders) {
      order->arrived = false;
      order->lookDir = oldDir;
    }
    co_yield NextFrame{};
    // Wait for the first agent to reach its slot.
    for (size_t k = 0;; ++k) {
      // Checked after each yield because agents may be gone by then, and the modulo below can't
      // take a size of zero.
      if (agentComponents.empty()) co_return;
      // Looks at one agent a frame in turn; in a squad of nine, each is seen every ninth frame.
      const Ref<EnglishFormationAgent>& c = agentComponents[k % agentComponents.size()];
      if (c && c->agent() && c->agent()->orderDist < kFirstArrival) break;
      co_yield NextFrame{};
    }
    float timer = Time::Now() + kArrivalWait;
    for (size_t k = 0; Time::Now() < timer; ++k) {
      if (agentComponents.empty()) co_return;
      const Ref<EnglishFormationAgent>& c = agentComponents[k % agentComponents.size()];
      if (c && c->agent() && !c->orderPos->arrived && c->agent()->orderDist < kArrival) {
        c->orderPos->arrived = true;
        // Extends the wait for stragglers but never shortens it: an arrival at 0.4 s moves the end
        // from 0.5 to 0.6, one at 0.1 s leaves it at 0.5.
        timer = std::max(timer, Time::Now() + kArrivalGrace);
      }
      co_yield NextFrame{};
    }
    arrived = true;
    // Shares 0.2 s among the squad, so with ten agents one turns every 0.02 s.
    const float spread =
        kTurnSpread / static_cast<float>(std::max<size_t>(1, agentComponents.size()));
    // Goes by index and reads the size again after each yield, as orders may change in between.
    for (size_t i = 0; i < orders.size(); ++i) {
      orders[i]->arrived = true;
      orders[i]->lookDir = Facing(newDir, orders[i]->navPos);
      co_yield Seconds{spread};
    }
    co_return;
  }
  arrived = true;
  for (const std::shared_ptr<OrderPos>& order : orders) {
    order->arrived = true;
    order->lookDir = Facing(newDir, order->navPos);
  }
  co_yield NextFrame{};
}

void NavSpotFormationSquad::Update() {
  if (!navSpot) return;
  CentreSwap();
  SlotSwap();
}

void NavSpotFormationSquad::CentreSwap() {
  if (agentComponents.size() < 2) return;
  EnglishFormationAgent* hero = agentComponents[0].Get();
  Agent* heroAgent = hero ? hero->agent().Get() : nullptr;
  if (!HasValidPosition(heroAgent)) return;
  const Ref<EnglishSquad> enSquad = squad.As<EnglishSquad>();
  const float idealHeroDist = enSquad ? enSquad->idealHeroDist : 0.5f;
  // A point behind the spot's centre, away from the hero's enemy direction: with radius 0.2 and a
  // factor of 0.5 it lies 0.1 back.
  const Vec3 goal =
      navSpot->navPos.Pos() - heroAgent->enemyDir * heroAgent->Radius() * idealHeroDist;
  float best = SqrDistance(goal, hero->orderPos->navPos.Pos());
  EnglishFormationAgent* candidate = nullptr;
  for (size_t i = 1; i < agentComponents.size(); ++i) {
    EnglishFormationAgent* c = agentComponents[i].Get();
    if (!c || !HasValidPosition(c->agent().Get())) return;
    const float d = SqrDistance(goal, c->orderPos->navPos.Pos());
    // Slots are compared, not where the agents stand now, and the strict test leaves the hero in
    // place on a tie.
    if (d < best) {
      best = d;
      candidate = c;
    }
  }
  if (candidate) EnglishFormationAgent::SwapOrders(*hero, *candidate);
}

void NavSpotFormationSquad::SlotSwap() {
  const int count = static_cast<int>(agentComponents.size());
  if (count <= 1) return;
  // Weighs one agent a frame against the rest. Index 0 is the hero, whose slot belongs to
  // CentreSwap, so with four agents the turns go 1, 2, 3, 1.
  if (++swapIndex >= count) swapIndex = 1;
  EnglishFormationAgent* c0 = agentComponents[swapIndex].Get();
  Agent* a0 = c0 ? c0->agent().Get() : nullptr;
  if (!HasValidPosition(a0)) return;
  const float d0 = a0->orderDist;
  // He stays where he is while the others are weighed against him.
  EnglishPatherAgent::FieldAt at0;
  for (int k = 1; k < count; ++k) {
    if (k == swapIndex) continue;
    EnglishFormationAgent* c1 = agentComponents[k].Get();
    Agent* a1 = c1 ? c1->agent().Get() : nullptr;
    if (!HasValidPosition(a1)) continue;
    const float d1 = a1->orderDist;
    // Both are as good as in their slots, so a trade would only make them shuffle.
    if (d0 + d1 < 0.1f) continue;
    if (SwapShortens(*c0, *a0, *c1, *a1, at0)) EnglishFormationAgent::SwapOrders(*c0, *c1);
  }
}

}  // namespace skerwind
