#include "game/navigation/fields/tri_flow_behaviour.h"

#include <utility>

#include "engine/core/log.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/navigation/mesh/navigation_mesh.h"

namespace skerwind::triflow {

DECLARE(TriFlowBehaviour) { FIELDS(color); }

TriFlowBehaviour::~TriFlowBehaviour() {
  if (ThreadActive()) EndThread();
}

void TriFlowBehaviour::OnCreate() { SetEnabled(false); }

void TriFlowBehaviour::OnIslandAwake(Ref<Island> owner) {
  SetEnabled(false);
  if (!islandPlaying) {
    const Ref<Island> played = owner;
    islandPlaying = [played] { return played && played->state == Island::State::Playing; };
  }
}

Routine<GenInfo> TriFlowBehaviour::OnIslandFirstEnter(Ref<Island> owner) {
  const Ref<NavigationMesh> mesh = owner->navMesh();
  navMesh = mesh;
  updater = std::make_unique<Updater>(*mesh, Name(), color);
  co_yield {"TriFlowBehavior"};
  flowField = std::make_unique<FlowField>(*mesh);
  co_yield {"TriFlowBehavior"};
}

Routine<GenInfo> TriFlowBehaviour::OnIslandPlay(Ref<Island>) {
  OnIslandPlay();
  co_yield {"Start Triflow"};
}

Routine<GenInfo> TriFlowBehaviour::OnIslandWipe(Ref<Island>) {
  OnIslandWipe();
  co_yield {"End Triflow"};
}

void TriFlowBehaviour::OnIslandFirstEnter(NavigationMesh& mesh) {
  navMesh = &mesh;
  updater = std::make_unique<Updater>(mesh, Name(), color);
  flowField = std::make_unique<FlowField>(mesh);
}

void TriFlowBehaviour::OnIslandPlay() {
  resumeOnEnable = false;
  BeginThread();
  SetEnabled(true);
}

void TriFlowBehaviour::OnIslandWipe() {
  wantUpdate = false;
  resumeOnEnable = false;
  // The worker may still hold the updater; it ends before anything is cleared.
  if (ThreadActive()) EndThread();
  ClearAdditions();
  if (updater) updater->Clear();
  if (flowField) flowField->Clear();
  StopComputing();
  IslandGenerator::RemoveBlocker(this, this);
  SetEnabled(false);
}

void TriFlowBehaviour::AddPending(const Data& data) {
  if (numPendingAdditions < static_cast<int>(pendingAdditions.size())) {
    pendingAdditions[numPendingAdditions] = Addition(data);
  } else {
    pendingAdditions.emplace_back(data);
  }
  ++numPendingAdditions;
}

void TriFlowBehaviour::ClearAdditions() {
  pendingAdditions.clear();
  numPendingAdditions = 0;
  if (updater && !ThreadActive()) updater->SetPendingAdditions(pendingAdditions, 0);
}

void TriFlowBehaviour::BeginThread() {
  if (ThreadActive()) EndThread();
  threadContinue = true;
  threadActiveHandle.Reset();
  workerThreadWait.Reset();
  mainThreadWait.Set();
  stepping = updater.get();
  worker = std::thread(&TriFlowBehaviour::SyncedThreadedUpdate, this);
}

void TriFlowBehaviour::SyncedThreadedUpdate() {
  StepPace::NapFinely();
  StepPace pace;
  while (true) {
    // While steps come frame after frame the hand-over finds this worker napping, and wakes
    // nobody.
    pace.NapForNext(workerThreadWait);
    workerThreadWait.Wait();
    WaitHandle::WakeRound();
    // Clear the wake-up before asking whether to stop, or which step is in hand: a wake-up that
    // came between would otherwise be cleared unseen.
    workerThreadWait.Reset();
    if (!threadContinue) break;
    // The main thread may have taken the step back while this worker waited for a processor.
    if (!steps.Claim()) continue;
    pace.Handed(StepPace::Clock::time_point(StepPace::Clock::duration(handedAt.load())),
                steps.Count());
    RunStep();
    mainThreadWait.Set();
  }
  mainThreadWait.Set();
  threadActiveHandle.Set();
}

void TriFlowBehaviour::RunStep() {
  // A failed step is logged and handed back like any other, so the main thread never waits for
  // ever.
  try {
    if (stepping) stepping->Update();
  } catch (const std::exception& error) {
    Log::Exception(error, "presence field step");
  }
}

void TriFlowBehaviour::TakeStepBack() {
  if (!std::exchange(stepHanded, false)) return;
  if (steps.Claim()) {
    // A worker that never began its step may still be waiting for a peer of its round to wake
    // it; now and then none is left to, and it is woken here rather than left asleep for good.
    workerThreadWait.EnsureAwake();
    return RunStep();
  }
  mainThreadWait.Wait(WaitHandle::kHandBackLook);
}

void TriFlowBehaviour::EndThread() {
  // Let the step in hand finish first: only then is the worker waiting for the next one.
  TakeStepBack();
  threadContinue = false;
  mainThreadWait.Reset();
  workerThreadWait.Set();
  threadActiveHandle.Wait();
  if (worker.joinable()) worker.join();
}

void TriFlowBehaviour::OnEnable() {
  if (!std::exchange(resumeOnEnable, false) || ThreadActive() || !updater) return;
  BeginThread();
}

void TriFlowBehaviour::OnDisable() {
  if (!ThreadActive()) return;
  EndThread();
  resumeOnEnable = true;
}

void TriFlowBehaviour::LateUpdate() { EndOfFrame(); }

void TriFlowBehaviour::EndOfFrame() {
  const bool previous = wantUpdate;
  wantUpdate = numPendingAdditions >= 1 && enemyHasAgents && enemyHasAgents();
  if (islandPlaying && !islandPlaying()) return;
  if (!ThreadActive()) return;
  TakeStepBack();
  if (wantUpdate) {
    if (!previous) StartComputing();
    if (!navMesh) updater->ForgetMesh();
    updater->ExtractResults(*flowField);
    // Swapped, not copied: the reports were written this frame and the worker's are stale.
    updater->TakePendingAdditions(pendingAdditions, numPendingAdditions);
    handedAt.store(StepPace::Clock::now().time_since_epoch().count());
    mainThreadWait.Reset();
    steps.Hand();
    stepHanded = true;
    // The other side's field is handed over in the same round, and its worker wakes this one.
    workerThreadWait.SetInRound();
  } else if (previous) {
    flowField->Clear();
    updater->Clear();
    StopComputing();
  }
  numPendingAdditions = 0;
}

void TriFlowBehaviour::StartComputing() {
  if (blocking) return;
  blocking = true;
  IslandGenerator::AddBlocker(this, this);
  if (onComputing) onComputing(true);
}

void TriFlowBehaviour::StopComputing() {
  if (!blocking) return;
  blocking = false;
  IslandGenerator::RemoveBlocker(this, this);
  if (onComputing) onComputing(false);
}

void TriFlowBehaviour::OnDestroy() {
  resumeOnEnable = false;
  if (ThreadActive()) EndThread();
  ClearAdditions();
  if (flowField) flowField->Clear();
  if (updater) updater->Clear();
  StopComputing();
  IslandGenerator::RemoveBlocker(this, this);
  navMesh = {};
}

}  // namespace skerwind::triflow
