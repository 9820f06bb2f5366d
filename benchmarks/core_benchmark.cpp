#include <benchmark/benchmark.h>

#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/core/component.h"
#include "engine/core/memory.h"
#include "engine/core/world.h"

// Counts what the whole program allocates, so that a benchmark can show that its loop allocates
// nothing.
namespace {
[[maybe_unused]] const bool counting = (engine::Memory::CountAllocations(), true);
}  // namespace

namespace engine {

class BenchTicker : public Component {
 public:
  REFLECT(BenchTicker, Component);
  void Update() override { ticks += step; }

  int step = 1;
  int ticks = 0;
};
DECLARE(BenchTicker) { FIELDS(step); }

class BenchIdler : public Component {
 public:
  REFLECT(BenchIdler, Component);
  float weight = 1;
};
DECLARE(BenchIdler) { FIELDS(weight); }

class BenchLink : public Component {
 public:
  REFLECT(BenchLink, Component);
  Ref<Transform> target;
  std::vector<int> marks{1, 2, 3};
};
DECLARE(BenchLink) { FIELDS(target, marks); }

namespace {

constexpr int kCrowd = 10'000;

/// Reports what each iteration allocated, on average, beside its time.
class AllocationCounter {
 public:
  explicit AllocationCounter(benchmark::State& state)
      : state(state), before(Memory::AllocationsCounted()) {}
  ~AllocationCounter() {
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(Memory::AllocationsCounted() - before),
                           benchmark::Counter::kAvgIterations);
  }

 private:
  benchmark::State& state;
  long before;
};

template <class T>
void FrameOfACrowd(benchmark::State& state) {
  World::Reset();
  for (int i = 0; i < kCrowd; ++i) SceneObject::Create("Member")->AddComponent<T>();
  World::RunFrame(1 / 60.0f);
  const AllocationCounter counter(state);
  for (auto _ : state) World::RunFrame(1 / 60.0f);
}

void FrameWithNothing(benchmark::State& state) { FrameOfACrowd<Transform>(state); }
BENCHMARK(FrameWithNothing)->Unit(benchmark::kMicrosecond);

/// Each of these overrides `Update`.
void FrameOf10000Updating(benchmark::State& state) { FrameOfACrowd<BenchTicker>(state); }
BENCHMARK(FrameOf10000Updating)->Unit(benchmark::kMicrosecond);

/// None of these overrides a per-frame hook, so the frame should cost what an empty one does.
void FrameOf10000Idle(benchmark::State& state) { FrameOfACrowd<BenchIdler>(state); }
BENCHMARK(FrameOf10000Idle)->Unit(benchmark::kMicrosecond);

Routine<> Wander() {
  for (int i = 0;; ++i) {
    if (i % 7 == 0) co_yield Seconds{0.5f};
    co_yield NextFrame{};
  }
}

void RoutineStep(benchmark::State& state) {
  World::Reset();
  Routine<> routine = Wander();
  routine.Step();
  const AllocationCounter counter(state);
  for (auto _ : state) benchmark::DoNotOptimize(routine.Step());
}
BENCHMARK(RoutineStep);

class BenchWalker : public Component {
 public:
  REFLECT(BenchWalker, Component);
  void OnEnable() override { StartRoutine(Walk()); }

 private:
  Routine<> Walk() {
    for (;;) co_yield NextFrame{};
  }
};
DECLARE(BenchWalker) {}

/// The same step through the engine's runner, for 10,000 routines in one frame.
void FrameOf10000Routines(benchmark::State& state) { FrameOfACrowd<BenchWalker>(state); }
BENCHMARK(FrameOf10000Routines)->Unit(benchmark::kMicrosecond);

/// A raid's worth of routines ends at once when their island is switched off.
void SwitchOff10000Routines(benchmark::State& state) {
  World::Reset();
  for (auto _ : state) {
    state.PauseTiming();
    const Ref<SceneObject> island = SceneObject::Create("Island");
    for (int i = 0; i < kCrowd; ++i) {
      SceneObject::Create("Walker", island->transform)->AddComponent<BenchWalker>();
    }
    state.ResumeTiming();
    island->SetActive(false);
    state.PauseTiming();
    Destroy(island);
    World::RunFrame(1 / 60.0f);
    state.ResumeTiming();
  }
}
BENCHMARK(SwitchOff10000Routines)->Unit(benchmark::kMicrosecond);

class BenchBeacon : public Component {
 public:
  REFLECT(BenchBeacon, Component);
  void OnEnable() override { CallRepeating(0, 0.001f, &BenchBeacon::Flash); }
  void Flash() { ++flashes; }

  int flashes = 0;
};
DECLARE(BenchBeacon) {}

/// Calls that repeat every frame, as a blinking light's do.
void FrameOf1000RepeatingCalls(benchmark::State& state) {
  World::Reset();
  for (int i = 0; i < 1000; ++i) SceneObject::Create("Beacon")->AddComponent<BenchBeacon>();
  World::RunFrame(1 / 60.0f);
  const AllocationCounter counter(state);
  for (auto _ : state) World::RunFrame(1 / 60.0f);
}
BENCHMARK(FrameOf1000RepeatingCalls)->Unit(benchmark::kMicrosecond);

void FollowHandle(benchmark::State& state) {
  World::Reset();
  const Ref<BenchTicker> ticker = SceneObject::Create("Ticker")->AddComponent<BenchTicker>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ticker);
    benchmark::DoNotOptimize(ticker->step);
  }
}
BENCHMARK(FollowHandle);

/// A man of a squad: five objects, each with its transform and three components of its own.
constexpr const char* kTwentyComponents = R"(
name: BenchSoldier
components: &parts
  BenchTicker: {step: 2}
  BenchIdler: {weight: 3}
  BenchLink: {target: /Shield, marks: [4, 5, 6, 7]}
children:
  - {name: Body, components: *parts}
  - {name: Shield, components: *parts}
  - {name: Spear, components: *parts}
  - {name: Helmet, components: *parts}
)";

void CloneTemplateOf20Components(benchmark::State& state) {
  World::Reset();
  Content::MountDefault();
  Content::AddText("templates", kTwentyComponents);
  const Ref<SceneObject> soldier = Assets::Template<SceneObject>("BenchSoldier");
  state.counters["components"] =
      static_cast<double>(soldier->GetComponentsInChildren<Component>(Inactive::Include).size());
  constexpr int kBatch = 500;
  std::vector<Ref<SceneObject>> copies;
  copies.reserve(kBatch);
  for (auto _ : state) {
    copies.push_back(Instantiate(soldier));
    if (copies.size() < kBatch) continue;
    // Their memory and their slots come back at the end of a frame.
    state.PauseTiming();
    for (const Ref<SceneObject>& copy : copies) Destroy(copy);
    copies.clear();
    World::RunFrame(1 / 60.0f);
    state.ResumeTiming();
  }
}
BENCHMARK(CloneTemplateOf20Components)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
