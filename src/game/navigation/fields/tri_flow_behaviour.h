#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "game/gameflow/island/island_hooks.h"
#include "game/navigation/fields/flow_updater.h"
#include "game/navigation/fields/wait_handle.h"

namespace engine {
class LineBatch;
}

namespace skerwind {

class NavigationMesh;

namespace triflow {

/// Gives one faction its presence field. Its units and longships report here every frame; at the
/// end of the frame the reports go to a worker thread that computes the next step while the next
/// frame runs, and the step before is published in `flowField` for the enemy to sample.
///
/// The two threads work in lock-step through three wait handles: the worker owns the updater from
/// the moment it claims the step handed over (`steps`) until it sets `mainThreadWait`. A step that
/// the worker has not begun by the next hand-over is taken back and run on the main thread.
class TriFlowBehaviour : public IslandComponent,
                         public IIslandAwake,
                         public IIslandFirstEnter,
                         public IIslandPlay,
                         public IIslandWipe {
 public:
  REFLECT(TriFlowBehaviour, IslandComponent);

  enum class DebugMode { Distance, Direction, Tree, Amount };
  enum class ColorMode { AgentColors, FactionColors };

  ~TriFlowBehaviour() override;

  /// Switches off until the island is played, which hand-overs then wait for.
  void OnIslandAwake(Ref<Island> island) override;
  /// Makes the updater, then both fields, for the island's mesh.
  Routine<GenInfo> OnIslandFirstEnter(Ref<Island> island) override;
  Routine<GenInfo> OnIslandPlay(Ref<Island> island) override;
  Routine<GenInfo> OnIslandWipe(Ref<Island> island) override;

  /// Makes the updater and both fields for the island's mesh.
  void OnIslandFirstEnter(NavigationMesh& mesh);
  /// Starts the worker and the per-frame hand-over.
  void OnIslandPlay();
  /// Ends the worker, then forgets every report and both fields.
  void OnIslandWipe();

  void AddPending(const Data& data);
  void ClearAdditions();
  void BeginThread();
  void EndThread();
  bool ThreadActive() const { return !threadActiveHandle.IsSet(); }

  /// Whether the enemy has anyone to find this faction; set by the faction that owns this field.
  std::function<bool()> enemyHasAgents;
  /// Whether the island is being played; hand-overs wait while it is not.
  std::function<bool()> islandPlaying;
  /// Raised when the field starts and stops being computed; island generation waits meanwhile.
  std::function<void(bool computing)> onComputing;

  std::unique_ptr<FlowField> flowField;
  std::unique_ptr<Updater> updater;
  bool wantUpdate = false;
  std::vector<Addition> pendingAdditions;
  int numPendingAdditions = 0;
  Color color = Color(1, 1, 1, 1);

  static inline DebugMode drawMode = DebugMode::Distance;
  static inline ColorMode colorMode = ColorMode::AgentColors;
  static inline bool debugDraw = false;
  static bool UseAgentColors() { return colorMode == ColorMode::AgentColors; }

  void OnCreate() override;
  /// Starts the worker again when a played field that was switched off comes back.
  void OnEnable() override;
  void LateUpdate() override;
  /// Ends the worker. An island being torn down is switched off as a whole before any part of it
  /// is destroyed, so the worker never outlives the mesh it walks.
  void OnDisable() override;
  void OnDestroy() override;

  /// The hand-over at the end of a frame; `LateUpdate` runs it.
  void EndOfFrame();

  /// Adds the published field's lines in `drawMode` to `lines`, when `debugDraw` is on. For a
  /// camera's debug hook; nothing in play calls it.
  void GLDraw(engine::LineBatch& lines) const;

 private:
  void SyncedThreadedUpdate();
  /// Ends the step handed over last, if any: waits for the worker if it has begun it, and
  /// otherwise runs it here.
  void TakeStepBack();
  void RunStep();
  void DrawIsolines(engine::LineBatch& lines) const;
  void DrawDirections(engine::LineBatch& lines) const;
  void DrawTree(engine::LineBatch& lines) const;
  Color RecordColor(const Data& data, Color current) const;
  void StartComputing();
  void StopComputing();

  Ref<NavigationMesh> navMesh;
  WaitHandle workerThreadWait{false};
  WaitHandle mainThreadWait{false};
  WaitHandle threadActiveHandle{true};
  StepClaims steps;
  /// When the step in hand was handed over, on the steady clock, for the worker's pace.
  std::atomic<StepPace::Clock::rep> handedAt = 0;
  bool stepHanded = false;      ///< A step is out that has not been taken back.
  Updater* stepping = nullptr;  ///< The updater of the worker's steps.
  std::atomic<bool> threadContinue = false;
  bool blocking = false;        ///< Island generation has been told to wait for this field.
  bool resumeOnEnable = false;  ///< The worker was ended by switching off, not by a wipe.
  std::thread worker;
};

}  // namespace triflow
}  // namespace skerwind
