#include <benchmark/benchmark.h>

#include "engine/content/content.h"
#include "engine/content/scenes.h"
#include "engine/core/world.h"
#include "game/islandgen/solver/multi_wave.h"
#include "game/prelude.h"
#include "lab/island_trial.h"

namespace skerwind {
namespace {

/// The islands of the `islands` verb at 11 by 4 cells, seed after seed from the first each run,
/// so that every run solves and builds the same islands. Each iteration is one island, solved on
/// its worker thread and then built and entered; the time is that of the one or the other.
void IslandOf11x4(benchmark::State& state, bool build) {
  Content::EnsureMounted();
  Scenes::Load("Modules");
  constexpr int kSeedSpacing = 43271;
  int seed = 1;
  double attempts = 0;
  for (auto _ : state) {
    World::RunFrame(1.0f / 30);
    lab::IslandTrial trial(
        {.seed = seed, .size = {11, 4, 11}, .minimumBeach = 8, .coinTarget = 11});
    const lab::IslandTrial::Result result = trial.Run();
    state.SetIterationTime((build ? result.buildMs : result.solveMs) / 1000);
    attempts += result.attempts;
    seed += kSeedSpacing;
  }
  state.counters["attempts"] = benchmark::Counter(attempts, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(IslandOf11x4, Solve, false)
    ->Iterations(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IslandOf11x4, Build, true)
    ->Iterations(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// One island's attempts one after another on this thread, from one set-up, with no helper
/// beside them: what a single attempt costs. Each iteration is an attempt and the reset after it.
void AttemptsOneAfterAnother(benchmark::State& state) {
  Content::EnsureMounted();
  Scenes::Load("Modules");
  MultiWave wave("bench", {11, 4, 11}, 12345, 0, 8, 11, {});
  wave.Setup().Finish();
  for (auto _ : state) {
    Routine<bool> attempt = wave.Resolve();
    while (attempt.Step() && attempt.Current()) {
    }
    wave.Reset();
  }
}
BENCHMARK(AttemptsOneAfterAnother)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace skerwind
