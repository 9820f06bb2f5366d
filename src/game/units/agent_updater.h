#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "game/gameflow/level_hooks.h"
#include "game/navigation/fields/wait_handle.h"
#include "game/navigation/mesh/nav_pos.h"

namespace skerwind {

class Agent;
class Faction;
class NavigationMesh;

/// Drives every spawned agent once a frame and pushes crowded agents apart on a worker thread that
/// overlaps the rest of the frame: the pushes computed from frame N's positions are applied at the
/// start of frame N + 1. The two threads meet only through three wait handles. A frame of few
/// agents pushes them on the main thread, at the point where it would hand them to the worker.
class AgentUpdater : public Component,
                     public LevelHooks::IAwake,
                     public LevelHooks::ISetupIsland,
                     public LevelHooks::IWipeIsland {
 public:
  REFLECT(AgentUpdater, Component);

  /// One agent's copy for the worker.
  struct PhysicsAgent {
    /// `handle` is copied, so that the agent's own identity is not read again.
    PhysicsAgent(const Ref<Agent>& handle, const Agent& agent);

    Ref<Agent> agent;
    Vec3 force{0};  ///< Mesh-local; beside `agent`, which the frame's start reads with it.
    NavPos navPos;
    const NavigationMesh* mesh = nullptr;  ///< That of `navPos`, read once.
    Vec3 wPos{0};
    Vec3 lPos{0};
    Vec3 walkDir{0};
    float mass = 1;
    float radius = 0;
    float movability = 1;
    float enemyMovability = 1;
  };

  struct PhysicsSquad {
    Ref<Faction> faction;
    Bounds bounds;
    bool isEnglish = false;
    size_t minIdx = 0;
    size_t count = 0;
  };

  /// What the search for pairs reads of an agent, bucketed by cell.
  struct Spot {
    Vec3 pos{0};
    float radius = 0;
  };

  /// The worker's room for finding the pairs, kept from frame to frame.
  struct Grid {
    std::vector<uint32_t> starts;  ///< Where each cell's agents begin in `members`.
    std::vector<uint32_t> fill;
    std::vector<uint32_t> members;  ///< The agents, cell by cell, each cell in their order.
    std::vector<Spot> spots;        ///< Beside `members`.
    std::vector<uint32_t> cells;    ///< Each agent's cell.
    std::vector<uint32_t> squadOf;  ///< Each agent's squad.
    std::vector<uint64_t> keys;     ///< The pairs that touch, in their order once sorted.
  };

  struct Set {
    Set(size_t maxSquads, size_t maxAgents);
    void Clear();

    std::vector<PhysicsSquad> squads;
    std::vector<PhysicsAgent> agents;
    Grid grid;
    /// Counts the sets made, each unit in one noting it (`Agent::pushRound`); never zero.
    uint32_t round = 1;
  };

  ~AgentUpdater() override;

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;
  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

  bool ThreadActive() const { return !threadActiveHandle.IsSet(); }
  void BeginThread();
  /// Waits for the step in hand, then stops the worker and joins it. Harmless when none runs.
  void EndThread();

  static void Prepare(Set& set);
  /// Begins a frame: every spawned unit takes the push that the set holds for it, and its
  /// intimidation is cleared for the frame's proximity news.
  static void Apply(const Set& set);
  static void Physics(Set& set);
  /// `Physics`, with a failure logged.
  static void PhysicsLogged(Set& set);
  static bool PhysicsByGrid(Set& set);
  static void PhysicsByPairs(Set& set);
  static bool PushApart(PhysicsAgent& agent0, PhysicsAgent& agent1, bool enemies, bool walkPast);

  /// The frame is skipped while this says so.
  std::function<bool()> isPaused;

 private:
  void SyncedThreadedUpdate();

  Set set{24, 96};
  WaitHandle workerThreadWait{false};
  WaitHandle mainThreadWait{false};
  WaitHandle threadActiveHandle{true};
  std::atomic<bool> threadContinue = false;
  std::thread worker;
};

}  // namespace skerwind
