#include <benchmark/benchmark.h>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "lab/campaigns.h"

namespace skerwind {
namespace {

/// A whole new campaign through the campaign manager, from the seed to the map's nodes. The
/// argument is the difficulty.
void MakeCampaign(benchmark::State& state) {
  World::Reset();
  Clock::UseVirtual();
  lab::CampaignMaker maker;
  const auto difficulty = static_cast<Difficulty>(state.range(0));
  int seed = 0;
  for (auto _ : state) benchmark::DoNotOptimize(maker.Make(seed++, difficulty).digest);
  World::Reset();
}
BENCHMARK(MakeCampaign)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace skerwind
