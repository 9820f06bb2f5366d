#include "game/units/agent_updater.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/core/time.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/squads/player/english_squad.h"
#include "game/units/agent.h"
#include "game/units/brain.h"

namespace skerwind {

DECLARE(AgentUpdater) {}

namespace {

constexpr float kMaxStep = 0.1f;
constexpr float kVelocityKept = 0.9f;
/// Up to this many units are pushed on the main thread: 40 of them take it about 2.5 µs.
constexpr size_t kPushedInPlace = 64;
/// How many units ahead the quick walks over every unit ask for the lines that they read.
constexpr size_t kAheadInNews = 4;
/// From this many units on the walks ask for the units' lines ahead. Fewer stay in the caches
/// from frame to frame, and asking for what is there costs some 100 instructions a unit.
constexpr size_t kAskAheadFrom = 64;
/// From this many units on, the pairs that may touch are found in a grid.
constexpr size_t kGridFrom = 256;

bool Usable(const NavPos& p) { return !p.IsNull() && !p.IsNaN() && !p.IsInfinity(); }

/// False where `PushApart` would find the two apart, by its own test: most pairs of the squads'
/// loop are, and are passed over without the call.
inline bool MayTouch(const AgentUpdater::PhysicsAgent& a, const AgentUpdater::PhysicsAgent& b) {
  const Vec3 d = b.lPos - a.lPos;
  const float sum = a.radius + b.radius;
  return !(Dot(d, d) >= sum * sum);
}

}  // namespace

AgentUpdater::PhysicsAgent::PhysicsAgent(const Ref<Agent>& handle, const Agent& owner)
    : agent(handle),
      navPos(owner.navPos),
      mesh(navPos.GetNavigationMesh()),
      lPos(owner.navPos.Pos()),
      walkDir(owner.walkDir),
      movability(owner.movability),
      enemyMovability(owner.enemyMovability) {
  wPos = mesh->LocalToWorld(lPos);
  // As `Mass` and `Radius` work them out, with the scale read once.
  const Transform* own = owner.ownTransform.Get();
  const float scale = own ? own->LocalScale().x : owner.Scale();
  mass = scale * scale * scale;
  radius = scale * Agent::kRadius;
}

AgentUpdater::Set::Set(size_t maxSquads, size_t maxAgents) {
  squads.reserve(maxSquads);
  agents.reserve(maxAgents);
}

void AgentUpdater::Set::Clear() {
  squads.clear();
  agents.clear();
  if (++round == 0) ++round;
}

AgentUpdater::~AgentUpdater() { EndThread(); }

void AgentUpdater::OnCreate() { SetEnabled(false); }

void AgentUpdater::OnAwake(Ref<IslandGameplayManager>) { SetEnabled(false); }
void AgentUpdater::OnSetup(Ref<Island>) { BeginThread(); }
void AgentUpdater::OnWipe(Ref<Island>) { EndThread(); }
void AgentUpdater::OnDestroy() { EndThread(); }

void AgentUpdater::Update() {
  if (isPaused && isPaused()) return;
  mainThreadWait.Wait(WaitHandle::kHandBackLook);
  Apply(set);
  const float frame = Time::Delta();
  Agent::UpdateAllAgents(std::min(frame, kMaxStep), std::pow(frame * 60, 0.25f) / 60);
  Prepare(set);
  // A few units push each other apart in less time than waking the worker takes, and the pushes
  // come out the same on either thread.
  if (set.agents.size() <= kPushedInPlace) {
    PhysicsLogged(set);
    return;
  }
  mainThreadWait.Reset();
  workerThreadWait.Set();
}

void AgentUpdater::BeginThread() {
  if (ThreadActive()) return;
  threadContinue = true;
  threadActiveHandle.Reset();
  workerThreadWait.Reset();
  mainThreadWait.Set();
  worker = std::thread([this] { SyncedThreadedUpdate(); });
  SetEnabled(true);
}

void AgentUpdater::EndThread() {
  if (worker.joinable()) {
    // Let the step in hand finish first: only then is the worker waiting for the next one. A
    // worker woken by the last frame could otherwise see the stop, hand back and end before the
    // hand-back was cleared here, and the wait for it would never end.
    mainThreadWait.Wait();
    threadContinue = false;
    workerThreadWait.Set();
    worker.join();
  }
  SetEnabled(false);
  set.Clear();
}

void AgentUpdater::SyncedThreadedUpdate() {
  workerThreadWait.Wait();
  while (true) {
    // Clear the wake-up before asking whether to stop: the signal of an ending that came between
    // the two would otherwise be cleared unseen, and the worker would wait for ever.
    workerThreadWait.Reset();
    if (!threadContinue) break;
    PhysicsLogged(set);
    WaitHandle::SignalAndWait(mainThreadWait, workerThreadWait);
  }
  mainThreadWait.Set();
  threadActiveHandle.Set();
}

void AgentUpdater::PhysicsLogged(Set& set) {
  try {
    Physics(set);
  } catch (const std::exception& error) {
    Log::Error("The push between units failed: {}", error.what());
  }
}

void AgentUpdater::Apply(const Set& set) {
  // Over the units, not the set: each then reads its own lines once, and the set's beside them.
  const bool askAhead = Agent::allActive.size() >= kAskAheadFrom;
  for (size_t i = 0; i < Agent::allActive.size(); ++i) {
    if (askAhead && i + kAheadInNews < Agent::allActive.size()) {
      if (const Agent* ahead = Agent::allActive[i + kAheadInNews].Get()) {
        // The line of its place in the pushes, and that of its intimidation if that is another.
        Memory::Prefetch(&ahead->pushSlot, sizeof(uint32_t));
        Memory::Prefetch(&ahead->softIntimidation, sizeof(float));
      }
    }
    Agent* agent = Agent::allActive[i].Get();
    if (!agent) continue;
    agent->hardIntimidation = 0;
    agent->softIntimidation = 0;
    if (agent->pushRound != set.round || agent->pushSlot >= set.agents.size()) continue;
    const PhysicsAgent& snapshot = set.agents[agent->pushSlot];
    // The handle's target against the unit, not their ids: the unit's own id lies on a line that
    // this walk reads for nothing else.
    if (snapshot.agent.Get() == agent) agent->force = snapshot.force;
  }
}

void AgentUpdater::Prepare(Set& set) {
  set.Clear();
  // Each handle is tested once: nothing here can end what it names.
  for (const Ref<Squad>& handle : Squad::allLiving) {
    const Squad* squad = handle.Get();
    if (!squad) continue;
    const Faction* faction = squad->faction.Get();
    PhysicsSquad entry{squad->faction, squad->bounds,
                       faction && faction->side == Faction::Side::English, set.agents.size(), 0};
    for (const Ref<Agent>& agent : squad->livingAgents) {
      Agent* const unit = agent.Get();
      if (!unit || !unit->IsAliveAndGrounded() || !Usable(unit->navPos)) continue;
      unit->pushSlot = static_cast<uint32_t>(set.agents.size());
      unit->pushRound = set.round;
      set.agents.emplace_back(agent, *unit);
      ++entry.count;
    }
    set.squads.push_back(entry);
  }
}

void AgentUpdater::Physics(Set& set) {
  // Over the squads' pairs a crowd's cost grows with the square of its density; a grid's set-up
  // costs more than that for a small one (113 units: 55 µs a frame against 35 µs).
  if (set.agents.size() < kGridFrom || !PhysicsByGrid(set)) PhysicsByPairs(set);
}

void AgentUpdater::PhysicsByPairs(Set& set) {
  // Pairs are pushed in place: a push changes only the two it names, and only when they touch,
  // so this is the order of pushes of a copy-and-write-back, without copying every pair.
  auto& agents = set.agents;
  for (size_t s = 0; s < set.squads.size(); ++s) {
    const PhysicsSquad& a = set.squads[s];
    for (size_t t = s + 1; t < set.squads.size(); ++t) {
      const PhysicsSquad& b = set.squads[t];
      if (b.count == 0 || !a.bounds.Intersects(b.bounds)) continue;
      const bool enemies = a.faction != b.faction;
      for (size_t i = a.minIdx; i < a.minIdx + a.count; ++i) {
        PhysicsAgent& a0 = agents[i];
        if (!b.bounds.Contains(a0.wPos)) continue;
        for (size_t j = b.minIdx; j < b.minIdx + b.count; ++j) {
          if (MayTouch(a0, agents[j])) PushApart(a0, agents[j], enemies, !enemies);
        }
      }
    }
    for (size_t i = a.minIdx; a.count > 1 && i + 1 < a.minIdx + a.count; ++i) {
      PhysicsAgent& a0 = agents[i];
      const bool walkPast = a.isEnglish && i == a.minIdx;
      for (size_t j = i + 1; j < a.minIdx + a.count; ++j) {
        if (MayTouch(a0, agents[j])) PushApart(a0, agents[j], false, walkPast);
      }
    }
  }
}

bool AgentUpdater::PhysicsByGrid(Set& set) {
  // The pairs that may touch are found in a grid of cells as wide as the two widest agents, and
  // then pushed in the order of the squads' loop above: by the first one's squad, then the
  // second's (a squad's own pairs last), then by each one's place. A pair that does not touch
  // pushes nothing, so these are the same pushes in the same order.
  auto& agents = set.agents;
  const size_t count = agents.size();
  if (count < 2 || count > std::numeric_limits<uint32_t>::max()) return false;
  float widest = 0;
  Vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  for (const PhysicsAgent& agent : agents) {
    if (!std::isfinite(agent.radius) || agent.radius < 0 || !std::isfinite(agent.lPos.x) ||
        !std::isfinite(agent.lPos.y) || !std::isfinite(agent.lPos.z))
      return false;
    widest = std::max(widest, agent.radius);
    low = glm::min(low, agent.lPos);
    high = glm::max(high, agent.lPos);
  }
  if (!(widest > 0)) return false;
  // A little wider, so that two within reach never lie two cells apart by rounding.
  const float cell = 2 * widest * 1.001f;
  const double across = std::floor((static_cast<double>(high.x) - low.x) / cell) + 1;
  const double along = std::floor((static_cast<double>(high.z) - low.z) / cell) + 1;
  if (across * along > 4.0 * static_cast<double>(count) + 4096) return false;
  const auto columns = static_cast<int>(across), rows = static_cast<int>(along);
  const auto cellOf = [&](Vec3 p, int& x, int& z) {
    x = std::clamp(static_cast<int>((p.x - low.x) / cell), 0, columns - 1);
    z = std::clamp(static_cast<int>((p.z - low.z) / cell), 0, rows - 1);
  };

  // Each agent's cell and squad, and the agents bucketed by cell, each cell in their order, with
  // what the search reads of them copied beside.
  auto& grid = set.grid;
  const size_t squadCount = set.squads.size();
  const auto indexBits = static_cast<unsigned>(std::bit_width(count));
  const auto squadBits = static_cast<unsigned>(std::bit_width(squadCount));
  if (2 * (indexBits + squadBits) > 64) return false;
  grid.starts.assign(static_cast<size_t>(columns) * rows + 1, 0);
  grid.cells.resize(count);
  grid.squadOf.resize(count);
  grid.members.resize(count);
  grid.spots.resize(count);
  for (uint32_t s = 0; s < squadCount; ++s) {
    const PhysicsSquad& squad = set.squads[s];
    for (size_t i = squad.minIdx; i < squad.minIdx + squad.count; ++i) grid.squadOf[i] = s;
  }
  for (size_t i = 0; i < count; ++i) {
    int x = 0, z = 0;
    cellOf(agents[i].lPos, x, z);
    grid.cells[i] = static_cast<uint32_t>(z * columns + x);
    ++grid.starts[grid.cells[i] + 1];
  }
  for (size_t c = 1; c < grid.starts.size(); ++c) grid.starts[c] += grid.starts[c - 1];
  grid.fill.assign(grid.starts.begin(), grid.starts.end() - 1);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t m = grid.fill[grid.cells[i]]++;
    grid.members[m] = i;
    grid.spots[m] = {agents[i].lPos, agents[i].radius};
  }
  // Each pair in reach is met once, from the earlier of its two cells: a cell's own agents after
  // the one in hand and the cell to its right, then the three cells below it, which lie together
  // in `members`. A pair's key orders the pairs as the squads' loop meets them: by the first
  // one's squad, then the second's (a squad's own pairs last), then by each one's place.
  const auto ownSquad = static_cast<uint64_t>(squadCount);
  const uint64_t indexMask = (uint64_t{1} << indexBits) - 1;
  const uint64_t squadMask = (uint64_t{1} << squadBits) - 1;
  const unsigned secondShift = 2 * indexBits, firstShift = 2 * indexBits + squadBits;
  auto& keys = grid.keys;
  keys.clear();
  const auto meet = [&](uint32_t m, uint32_t n) {
    const Spot& p = grid.spots[m];
    const Spot& q = grid.spots[n];
    const float sum = p.radius + q.radius;
    const Vec3 d = q.pos - p.pos;
    if (std::abs(d.x) > sum || std::abs(d.y) > sum || std::abs(d.z) > sum) return;
    // As `PushApart` tests it, whichever of the two comes first.
    if (!(Dot(d, d) < sum * sum)) return;
    const uint32_t i = std::min(grid.members[m], grid.members[n]);
    const uint32_t j = std::max(grid.members[m], grid.members[n]);
    if (agents[i].mesh != agents[j].mesh) return;
    const uint32_t sa = grid.squadOf[i], sb = grid.squadOf[j];
    uint64_t second = ownSquad;
    if (sb != sa) {
      // As the squads' loop tests them: the squads overlap, and the first one stands in the
      // second's bounds.
      const Bounds& b = set.squads[sb].bounds;
      if (!set.squads[sa].bounds.Intersects(b) || !b.Contains(agents[i].wPos)) return;
      second = sb;
    }
    keys.push_back(uint64_t{sa} << firstShift | second << secondShift | uint64_t{i} << indexBits |
                   j);
  };
  for (int z = 0; z < rows; ++z) {
    for (int x = 0; x < columns; ++x) {
      const size_t c = static_cast<size_t>(z) * columns + x;
      const uint32_t rowEnd = grid.starts[x + 1 < columns ? c + 2 : c + 1];
      uint32_t below = 0, belowEnd = 0;
      if (z + 1 < rows) {
        const size_t first = c + columns - (x > 0 ? 1 : 0);
        const size_t last = c + columns + (x + 1 < columns ? 1 : 0);
        below = grid.starts[first];
        belowEnd = grid.starts[last + 1];
      }
      for (uint32_t m = grid.starts[c]; m < grid.starts[c + 1]; ++m) {
        for (uint32_t n = m + 1; n < rowEnd; ++n) meet(m, n);
        for (uint32_t n = below; n < belowEnd; ++n) meet(m, n);
      }
    }
  }
  std::ranges::sort(keys);
  for (const uint64_t key : keys) {
    const auto first = static_cast<size_t>(key >> firstShift & squadMask);
    const uint64_t second = key >> secondShift & squadMask;
    const auto i = static_cast<size_t>(key >> indexBits & indexMask);
    const auto j = static_cast<size_t>(key & indexMask);
    const PhysicsSquad& a = set.squads[first];
    if (second == ownSquad) {
      PushApart(agents[i], agents[j], false, a.isEnglish && i == a.minIdx);
    } else {
      const bool enemies = a.faction != set.squads[second].faction;
      PushApart(agents[i], agents[j], enemies, !enemies);
    }
  }
  return true;
}

bool AgentUpdater::PushApart(PhysicsAgent& agent0, PhysicsAgent& agent1, bool enemies,
                             bool walkPast) {
  if (agent0.mesh != agent1.mesh) return false;
  const Vec3 d = agent1.lPos - agent0.lPos;
  const float sum = agent0.radius + agent1.radius;
  const float d2 = Dot(d, d);
  if (d2 >= sum * sum) return false;
  const float w0 = agent0.mass / (enemies ? agent0.enemyMovability : agent0.movability);
  const float w1 = agent1.mass / (enemies ? agent1.enemyMovability : agent1.movability);
  // An immovable agent (an infinite weight) takes the whole share against a movable one.
  float c = w0 / (w0 + w1);
  if (std::isinf(w0) != std::isinf(w1)) c = std::isinf(w0) ? 1 : 0;
  if (std::isnan(c)) return false;
  if (d2 != 0) {
    const float h = std::sqrt(d2);
    const Vec3 n = d / h;
    const float v = 1 - h / sum;
    const Vec3 push = n * (12 * (3 * v * v - 2 * v * v * v));
    Vec3 f0 = -push * (1 - c);
    Vec3 f1 = push * c;
    if (walkPast && Dot(agent0.walkDir, agent1.walkDir) < 0) {
      const float b = agent0.navPos.GetBorderDistance() + agent1.navPos.GetBorderDistance();
      if (b < sum) {
        const float k = std::clamp(1 - b / sum, 0.0f, 1.0f);
        const Vec3 u0 = Normalized(agent0.walkDir);
        const Vec3 u1 = Normalized(agent1.walkDir);
        f0 -= u0 * Dot(u0, f0) * k * k;
        f1 -= u1 * Dot(u1, f1) * k * k;
      }
    }
    agent0.force += f0;
    agent1.force += f1;
  } else {
    const Vec3 push = Vec3(1, 0, 0) * sum;
    agent0.force -= push * (1 - c);
    agent1.force += push * c;
  }
  return true;
}

void Agent::PrefetchSelf() const {
  const auto* from = reinterpret_cast<const char*>(this);
  Memory::Prefetch(from, static_cast<size_t>(reinterpret_cast<const char*>(&hurtSound) - from));
}

void Agent::PrefetchParts() const {
  stateRoot.Prefetch();
  // Untested: asking for a gone part's lines, or an empty one's, reads nothing.
  const auto ask = [](const auto& part, size_t bytes) { Memory::Prefetch(part.Address(), bytes); };
  ask(transform, 128);
  ask(body, 192);
  ask(brain, 192);
  ask(animator, 128);
  ask(spriteAnimator, 128);
}

void Agent::UpdateAllAgents(float dt, float forceDt) {
  const bool askAhead = allActive.size() >= kAskAheadFrom;
  for (size_t i = 0; i < allActive.size(); ++i) {
    if (askAhead && i + kAheadInNews < allActive.size()) {
      if (const Agent* ahead = allActive[i + kAheadInNews].Get()) ahead->PrefetchSelf();
    }
    // Each handle is tested once: a unit goes only at the end of the frame.
    const Ref<Agent> a = allActive[i];
    Agent* const self = a.Get();
    if (!self || !self->IsAliveAndGrounded()) continue;
    triflow::ITriFlowObject* const nearest = self->enemyData.entity.Get();
    if (!nearest) continue;
    nearest->OnProximity(a);
    const Ref<Agent> e = self->EnemyAgent();
    const Agent* const enemy = e.Get();
    if (!enemy || !enemy->IsAliveAndGrounded() || enemy->EnemyAgent() == self) continue;
    if (Brain* const brain = self->brain.Get()) brain->OnProximity(e);
  }
  // Agents spawned during the pass are stepped in it too.
  for (size_t i = 0; i < allActive.size(); ++i) {
    // A step waits mostly for its unit's lines to come in: the next two are asked for ahead.
    if (askAhead && i + 2 < allActive.size()) {
      if (const Agent* ahead = allActive[i + 2].Get()) ahead->PrefetchSelf();
    }
    if (askAhead && i + 1 < allActive.size()) {
      if (const Agent* next = allActive[i + 1].Get()) next->PrefetchParts();
    }
    const Ref<Agent> agent = allActive[i];
    Agent* const stepped = agent.Get();
    if (!stepped) continue;
    try {
      stepped->FixedUpdateAgent(dt, forceDt, kVelocityKept);
    } catch (const std::exception& error) {
      // A hero stays in play, since its squad lives only while it does.
      const Ref<Agent> failed = i < allActive.size() ? allActive[i] : Ref<Agent>();
      const Ref<EnglishSquad> player =
          failed && failed->squad ? failed->squad.As<EnglishSquad>() : Ref<EnglishSquad>();
      if (player && player->HeroAgent() == failed) {
        Log::Error("The hero's step failed: {} ({})", error.what(), failed->Name());
        continue;
      }
      Log::Error("A unit's step failed and it is removed: {} ({})", error.what(), agent->Name());
      if (failed) failed->FinalDeath();
    }
  }
}

}  // namespace skerwind
