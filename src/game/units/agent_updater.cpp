#include "game/units/agent_updater.h"

#include <cmath>

#include "engine/core/lifetime.h"
#include "engine/core/log.h"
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

bool Usable(const NavPos& p) { return !p.IsNull() && !p.IsNaN() && !p.IsInfinity(); }

}  // namespace

AgentUpdater::PhysicsAgent::PhysicsAgent(const Agent& owner)
    : agent(const_cast<Agent*>(&owner)),
      navPos(owner.navPos),
      mesh(navPos.GetNavigationMesh()),
      lPos(owner.navPos.Pos()),
      walkDir(owner.walkDir),
      mass(owner.Mass()),
      radius(owner.Radius()),
      movability(owner.movability),
      enemyMovability(owner.enemyMovability) {
  wPos = mesh->LocalToWorld(lPos);
}

AgentUpdater::Set::Set(size_t maxSquads, size_t maxAgents) {
  squads.reserve(maxSquads);
  agents.reserve(maxAgents);
}

void AgentUpdater::Set::Clear() {
  squads.clear();
  agents.clear();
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

void AgentUpdater::Apply(Set& set) {
  for (const PhysicsAgent& snapshot : set.agents) {
    if (const Ref<Agent> agent = snapshot.agent) agent->force = snapshot.force;
  }
}

void AgentUpdater::Prepare(Set& set) {
  set.Clear();
  for (const Ref<Squad>& squad : Squad::allLiving) {
    if (!squad) continue;
    PhysicsSquad entry{squad->faction, squad->bounds,
                       squad->faction && squad->faction->side == Faction::Side::English,
                       set.agents.size(), 0};
    for (const Ref<Agent>& agent : squad->livingAgents) {
      if (!agent || !agent->IsAliveAndGrounded() || !Usable(agent->navPos)) continue;
      set.agents.emplace_back(*agent);
      ++entry.count;
    }
    set.squads.push_back(entry);
  }
}

void AgentUpdater::Physics(Set& set) {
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
        for (size_t j = b.minIdx; j < b.minIdx + b.count; ++j)
          PushApart(a0, agents[j], enemies, !enemies);
      }
    }
    for (size_t i = a.minIdx; a.count > 1 && i + 1 < a.minIdx + a.count; ++i) {
      PhysicsAgent& a0 = agents[i];
      const bool walkPast = a.isEnglish && i == a.minIdx;
      for (size_t j = i + 1; j < a.minIdx + a.count; ++j) PushApart(a0, agents[j], false, walkPast);
    }
  }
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

void Agent::UpdateAllAgents(float dt, float forceDt) {
  for (size_t i = 0; i < allActive.size(); ++i) {
    if (const Ref<Agent> agent = allActive[i]) {
      agent->hardIntimidation = 0;
      agent->softIntimidation = 0;
    }
  }
  for (size_t i = 0; i < allActive.size(); ++i) {
    const Ref<Agent> a = allActive[i];
    if (!a || !a->IsAliveAndGrounded() || !a->enemyData.entity) continue;
    a->enemyData.entity->OnProximity(a);
    const Ref<Agent> e = a->EnemyAgent();
    if (e && e->IsAliveAndGrounded() && e->EnemyAgent() != a.Get() && a->brain)
      a->brain->OnProximity(e);
  }
  // Agents spawned during the pass are stepped in it too.
  for (size_t i = 0; i < allActive.size(); ++i) {
    const Ref<Agent> agent = allActive[i];
    if (!agent) continue;
    try {
      agent->FixedUpdateAgent(dt, forceDt, kVelocityKept);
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
