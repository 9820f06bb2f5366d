/*
 * Times a camera that renders sprites scattered through a ball into an off-screen texture. The
 * device is opened first, then the camera and the sprites are made, and each iteration renders
 * once and reads one pixel back.
 */
#include <benchmark/benchmark.h>

#include "engine/content/assets.h"
#include "engine/core/world.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/host/window/gl_surface.h"
#include "engine/math/random.h"

namespace engine {
namespace {

/// A whole frame of small sprites that share a material, until its pixels are there.
void DrawSprites(benchmark::State& state) {
  OpenOffScreenDevice();
  const Ref<Camera> camera = SceneObject::Create()->AddComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 20;
  // The camera stays in the middle of the sprites, which lie up to 19 away on every side, so the
  // near plane goes behind it to take in those at its back.
  camera->nearClip = -20;
  camera->targetTexture = RenderTexture::Create(1280, 720, DepthBuffer::WithStencil);
  RandomGenerator random;
  for (int i = 0; i < state.range(0); ++i) {
    const Ref<SpriteRenderer> renderer = SceneObject::Create()->AddComponent<SpriteRenderer>();
    renderer->sprite = Assets::Get<Sprite>("effects/dots/soft");
    renderer->transform->SetPosition(random.InsideUnitSphere() * 19.0f);
  }
  for (auto _ : state) {
    // Cleared for each frame, so the counter reported after the loop is that of the last frame
    // alone.
    Graphics::Counts() = {};
    camera->Render();
    benchmark::DoNotOptimize(camera->targetTexture->Read({0, 0, 1, 1}));
  }
  state.counters["drawCalls"] = Graphics::Counts().drawCalls;
  World::Reset();
}
BENCHMARK(DrawSprites)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace engine
