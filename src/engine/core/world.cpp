/*
 * Drives a frame through its fixed order of systems, component hooks, routines and destruction,
 * and tears the world down again. Registered systems wait in one ordered map per phase, which
 * `RunFrame` and `Reset` walk. Quitting is only a state that is kept here: `RequestQuit` sets it,
 * the holds can delay it, and whoever calls `RunFrame` has to ask for it.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/internal/frame_clock.h"
#include "engine/core/internal/frame_hooks.h"
#include "engine/core/internal/lifetime_registry.h"
#include "engine/core/internal/scheduler.h"
#include "engine/core/time.h"

namespace engine {
namespace {

using Systems = std::multimap<int, void (*)()>;

bool quitRequested = false;
bool quitForced = false;
bool shuttingDown = false;

std::vector<std::function<bool()>>& QuitHolds() {
  static std::vector<std::function<bool()>> holds;
  return holds;
}

// The map is made at first use, so that `RegisterSystem` constants in other source files can fill
// it before `main`, whichever of them is initialized first.
Systems& SystemsOf(Phase phase) {
  static std::map<Phase, Systems> systems;
  return systems[phase];
}

void RunSystems(Phase phase) {
  for (const auto& [order, run] : SystemsOf(phase)) Guarded({}, run);
}

}  // namespace

RegisterSystem::RegisterSystem(Phase phase, void (*run)(), int order) {
  SystemsOf(phase).emplace(order, run);
}

void World::RunFrame(float seconds) {
  FrameClock& clock = FrameClock::Get();
  clock.BeginFrame(seconds);
  Clock::Advance(clock.unscaledDelta);
  RunSystems(Phase::Begin);
  RunSystems(Phase::Input);

  // A frame can hold no fixed step or several.
  while (clock.BeginFixedStep()) {
    FrameHooks::RunFixedUpdates();
    RunSystems(Phase::FixedStep);
    Scheduler::ResumeRoutines(Scheduler::Moment::AfterFixedStep);
  }

  FrameHooks::RunStarts();
  FrameHooks::RunUpdates();
  Scheduler::ResumeRoutines(Scheduler::Moment::AfterUpdates);
  Scheduler::FireDueCalls();
  RunSystems(Phase::Animation);
  // What this frame has made so far is about to be drawn, so it must not wait to be started.
  FrameHooks::RunStarts();
  FrameHooks::RunLateUpdates();
  RunSystems(Phase::Late);

  RunSystems(Phase::Canvas);
  RunSystems(Phase::Draw);
  Scheduler::ResumeRoutines(Scheduler::Moment::EndOfFrame);
  Lifetime::DestroyDoomed();
}

void World::Reset() {
  // Set before anything is destroyed, so that the hooks which run meanwhile can see it.
  shuttingDown = true;
  Lifetime::DestroyEverything();
  Scheduler::Clear();
  RunSystems(Phase::Reset);
  FrameClock::Get() = {};
  quitRequested = false;
  quitForced = false;
  QuitHolds().clear();
  shuttingDown = false;
}

void World::RequestQuit() {
  // Must come before the next line, or the very first request would already count as forced.
  if (quitRequested) quitForced = true;
  quitRequested = true;
}

bool World::IsQuitRequested() { return quitRequested && !IsQuitHeld(); }

void World::HoldQuitWhile(std::function<bool()> busy) { QuitHolds().push_back(std::move(busy)); }

bool World::IsQuitHeld() {
  if (!quitRequested || quitForced) return false;
  // Stops at the first hold that answers true, so the later ones may not be called.
  return std::ranges::any_of(QuitHolds(), [](const std::function<bool()>& busy) { return busy(); });
}

// `Reset` clears the flag at its end, so `IsShuttingDown` is false again once this returns.
void World::Shutdown() {
  shuttingDown = true;
  onQuit.RaiseGuarded();
  Reset();
}

bool World::IsShuttingDown() { return shuttingDown; }

}  // namespace engine
