/*
 * Times frames in which 200 soldiers play one controller between them. The function resets the
 * world, mounts the content and adds the YAML text, which has to come before the controller is
 * asked for by its name. Each soldier's animator then starts the same state at its own offset, and
 * the timed loop does nothing but run whole frames.
 */
#include <benchmark/benchmark.h>

#include "engine/animation/animation_controller.h"
#include "engine/animation/animator.h"
#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/core/world.h"

namespace engine {
namespace {

/// About what a soldier has: a gait, a shield on a layer of its own, and a field that switches.
constexpr const char* kSoldier = R"(
class: AnimationController
name: BenchmarkSoldier
parameters: {Moving: true, Shield: 0.5}
states:
  Walk:
    length: 0.8
    loop: true
    transitions: {to: Idle, when: not Moving}
    tracks:
      Body:position.y: {0: 0, 0.2 out: 0.05, 0.4 in: 0, 0.6 out: 0.05, 0.8 in: 0}
      Body:scale: {0: [1, 1, 1], 0.4: [1.1, 0.9, 1], 0.8: [1, 1, 1]}
      Body:rotation.z: {0: -5, 0.4 smooth: 5, 0.8 smooth: -5}
      Animator.unscaledTime: {frames: [true, false, true, false, true, false, true, false]}
  Idle: {}
layers:
  Shield:
    states:
      Raise: {drivenBy: Shield, tracks: {"Shield:rotation.y": {0: -90, 1: 0}}}
)";

void Advance200Animators(benchmark::State& state) {
  World::Reset();
  Content::MountDefault();
  Content::AddText("animation", kSoldier);
  for (int i = 0; i < 200; ++i) {
    const Ref<SceneObject> soldier = SceneObject::Create("Soldier");
    for (const char* part : {"Body", "Shield"}) SceneObject::Create(part, soldier->transform);
    const Ref<Animator> animator = soldier->AddComponent<Animator>();
    animator->SetController(Assets::Get<AnimationController>("BenchmarkSoldier"));
    // The last argument runs from 0 for the first soldier to 199 / 200 = 0.995 for the last, so no
    // two of them are started with the same value.
    animator->Play("Walk", 0, i / 200.0f);
  }
  for (auto _ : state) World::RunFrame(1 / 60.0f);
}
BENCHMARK(Advance200Animators)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
