/*
 * Moves particles on the GPU by passing their positions back and forth between two textures, and
 * pushes ordinary engine particles along the same wind on the CPU. Each step stamps queued spawns
 * into the source buffer, sets the move material's inputs and blits source into destination. Steps
 * come either from outside through Redraw and SetInterpolate, which track the buffers with
 * `alternate`, or from the ParticleUpdate routine, which fixes their order itself. Both give the
 * renderer a blend value on a scale from 0 to 2. Skipped or postponed steps set `stale`, which
 * makes the next step that runs warm the buffers up first.
 */
#include "game/world/wind/wind_particle_system.h"

#include <bit>

#include "engine/core/asset.h"
#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/render_texture.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "game/foundation/math/extra_math.h"
#include "game/gameflow/island/island.h"
#include "game/render/shader_id.h"
#include "game/render/sprites/sprite_bounds.h"
#include "game/render/sprites/sprite_mesh.h"
#include "game/world/wind/wind.h"

namespace skerwind {

namespace {

const PropertyId kAmountId("_Amount");
const PropertyId kInterpolatorId("_Interpolator");
const PropertyId kRandomId("_Random");
const PropertyId kDeltaId("_DeltaTime");
const PropertyId kNoiseTexId("_NoiseTex");
const PropertyId kPosTex0Id("_PosTex0");
const PropertyId kPosTex1Id("_PosTex1");

// Ties go up: 5 lies between 4 and 8 and gives 4, while 6 is 2 away from both and gives 8. Zero
// and negative sizes give 1, so neither side of the textures can be zero.
int ClosestPowerOfTwo(int value) {
  if (value <= 1) return 1;
  const int above = static_cast<int>(std::bit_ceil(static_cast<unsigned>(value)));
  const int below = above / 2;
  return value - below < above - value ? below : above;
}

Color32 ToBytes(Vec4 v) { return Color32(Color(v.x, v.y, v.z, v.w)); }

}  // namespace

DECLARE(WindParticleSystem) {
  FIELDS(alphaBlit, randomizeStart, timeStep, texSize, sprites, flipX, flipY, srcMoveMaterial,
         drawMaterial, amount);
}

void WindParticleSystem::OnCreate() { Setup(); }

// The static `alphaBlitMaterial` stays alive here, since other systems share it.
void WindParticleSystem::OnDestroy() {
  for (Ref<Object> owned :
       {Ref<Object>(mesh), Ref<Object>(texture0), Ref<Object>(texture1), Ref<Object>(randomTex),
        Ref<Object>(srcTex), Ref<Object>(noiseTex), Ref<Object>(moveMaterial)}) {
    if (owned) Destroy(owned);
  }
}

void WindParticleSystem::Setup() {
  // `mesh` doubles as the sign that Setup has begun. It is set first so that the Warmup called
  // further down does not enter Setup again.
  mesh = CreateAsset<Mesh>("WindParticles");
  if (!alphaBlitMaterial && alphaBlit) alphaBlitMaterial = Material::Create(alphaBlit);
  width = ClosestPowerOfTwo(static_cast<int>(texSize.x));
  height = ClosestPowerOfTwo(static_cast<int>(texSize.y));
  count = width * height;
  BuildMesh();
  MakeTextures();

  mr = GetComponent<MeshRenderer>();
  if (!mr) mr = sceneObject->AddComponent<MeshRenderer>();
  if (drawMaterial) mr->SetMaterial(drawMaterial);
  // Only the first sprite's texture is bound, while the quads take their corners from the whole
  // list, so the sprites must share one texture.
  if (!sprites.empty() && sprites.front()) {
    mr->properties.SetTexture(ShaderId::mainTexId, sprites.front()->GetTexture());
  }
  mr->properties.SetTexture(kPosTex0Id, texture0);
  mr->properties.SetTexture(kPosTex1Id, texture1);

  // Each system works on its own instance, because the step length, noise and random values set on
  // it differ from system to system.
  moveMaterial =
      Instantiate(srcMoveMaterial ? srcMoveMaterial : Material::Shared("rain_snow_move"));
  moveMaterial->SetFloat(kDeltaId, timeStep);
  moveMaterial->SetTexture(kNoiseTexId, noiseTex);
  if (!randomizeStart) return;
  if (amount > 0) {
    Randomize();
    Warmup(kWarmupIterations, kWarmupTimeScale);
    return;
  }
  // While nothing falls a warm-up shows nothing, and the weather warms up what shows when it
  // shows it: the starting points are drawn now, and the warm-up waits for the first step seen.
  MakeStarts();
  stale = true;
}

void WindParticleSystem::BuildMesh() {
  std::vector<SpriteBounds> bounds;
  for (const Ref<Sprite>& sprite : sprites) {
    if (sprite) bounds.push_back(SpriteBoundsPool::GetSpriteBoundsStatic(sprite));
  }
  const size_t vertices = static_cast<size_t>(count) * 4;
  const std::vector<int> triangles = SpriteMesh::GetTriangleArray(count);
  std::vector<Vec2> uv0(vertices, Vec2(0));
  std::vector<Vec2> uv1(vertices, Vec2(0));
  std::vector<Vec2> uv2(vertices, Vec2(0));
  for (int i = 0; i < count; ++i) {
    const size_t b = static_cast<size_t>(i) * 4;
    if (!bounds.empty()) {
      // Sprites are dealt out in turn, with empty entries already dropped: with three of them,
      // particle 7 gets number 1.
      const SpriteBounds& sprite = bounds[static_cast<size_t>(i) % bounds.size()];
      std::array<Vec2, 4> corners = sprite.GetUvCorners();
      // A flip swaps the texture corners and leaves the outline corners as they are. The random
      // value is drawn only when the flag is set, so changing a flag shifts the later draws from
      // the stream.
      if (flipX && Random::Value() > 0.5f) {
        std::swap(corners[0], corners[1]);
        std::swap(corners[2], corners[3]);
      }
      if (flipY && Random::Value() > 0.5f) {
        std::swap(corners[0], corners[2]);
        std::swap(corners[1], corners[3]);
      }
      const std::array<Vec2, 4> shape = sprite.GetUv2Corners();
      for (size_t k = 0; k < 4; ++k) {
        uv0[b + k] = corners[k];
        uv1[b + k] = shape[k];
      }
    }
    // The row comes from an integer division: at 64 by 64, particle 130 is column 2, row 2, giving
    // (2/64, 2/64).
    const Vec2 texel(static_cast<float>(i % width) / static_cast<float>(width),
                     static_cast<float>(i / width) / static_cast<float>(height));
    for (size_t k = 0; k < 4; ++k) uv2[b + k] = texel;
  }
  uv4s.assign(vertices, Vec2(0));
  mesh->SetVertices(std::vector<Vec3>(vertices, Vec3(0)));
  mesh->SetUvs(0, uv0);
  mesh->SetUvs(1, uv1);
  mesh->SetUvs(2, uv2);
  mesh->SetTriangles(triangles);
  // Every vertex sits at the origin until the shader places it, so the bounds cannot come from the
  // vertices and are given by hand.
  mesh->SetBounds(Bounds(Vec3(0), Vec3(20)));
  Ref<MeshFilter> filter = GetComponent<MeshFilter>();
  if (!filter) filter = sceneObject->AddComponent<MeshFilter>();
  filter->mesh = mesh;
}

void WindParticleSystem::MakeTextures() {
  texture0 = RenderTexture::Create(width, height, DepthBuffer::None, TextureFormat::RgbaHalf);
  texture1 = RenderTexture::Create(width, height, DepthBuffer::None, TextureFormat::RgbaHalf);
  for (const Ref<RenderTexture>& texture : {texture0, texture1}) {
    // A texel is one particle's position, so filtering between neighbours would mix unrelated
    // particles.
    texture->filter = TextureFilter::Point;
  }
  pixels.assign(static_cast<size_t>(count), Color32(0, 0, 0, 0));
  srcTex = PixelTexture::Create(width, height, Color32(0, 0, 0, 0), "WindParticleSpawns");
  srcTex->filter = TextureFilter::Point;
  std::vector<Color32> noise(static_cast<size_t>(count));
  for (Color32& texel : noise) {
    // Moves the sphere's centre to the middle of the colour range. Components beyond half a unit
    // are cut off: 0.7 becomes 1.2 and is stored as 1.
    const Vec3 offset = Random::InsideUnitSphere() + Vec3(0.5f);
    const float alpha = Random::Value();
    texel = ToBytes(Vec4(glm::clamp(offset, 0.0f, 1.0f), alpha));
  }
  noiseTex = PixelTexture::Create(width, height, Color32(0, 0, 0, 0), "WindParticleNoise");
  noiseTex->filter = TextureFilter::Point;
  noiseTex->SetPixels(noise);
}

void WindParticleSystem::Randomize() {
  MakeStarts();
  // Both buffers get the same points, so either may serve as the next source and a blend between
  // them shows no jump.
  Graphics::Blit(randomTex, texture0);
  Graphics::Blit(randomTex, texture1);
}

void WindParticleSystem::MakeStarts() {
  // Drawn once and kept: later calls reuse the same points and take nothing more from the random
  // stream.
  if (!randomTex) {
    std::vector<Color32> starts(static_cast<size_t>(count));
    for (Color32& texel : starts) {
      const float x = Random::Value();
      const float y = Random::Value();
      const float z = Random::Value();
      texel = ToBytes(Vec4(x, y, z, 1));
    }
    randomTex = PixelTexture::Create(width, height, Color32(0, 0, 0, 0), "WindParticleStarts");
    randomTex->filter = TextureFilter::Point;
    randomTex->SetPixels(starts);
  }
}

void WindParticleSystem::Blit(Ref<Texture> from, Ref<RenderTexture> to) const {
  Graphics::Blit(from, to, moveMaterial);
}

void WindParticleSystem::Warmup(int iterations, float timeScale) {
  if (!mesh) Setup();
  stale = false;
  Randomize();
  moveMaterial->SetFloat(kAmountId, amount);
  moveMaterial->SetFloat(kDeltaId, timeStep * timeScale);
  for (int i = 0; i < iterations; ++i) {
    // One iteration is two steps, so the result is back in `texture0` whatever the count. The
    // defaults run 100 * 2 * 0.1 * 7 = 140 seconds ahead.
    Blit(texture0, texture1);
    Blit(texture1, texture0);
    simulatedTime += 2 * timeStep * timeScale;
  }
  moveMaterial->SetFloat(kDeltaId, timeStep);
}

void WindParticleSystem::SpawnParticle(Vec3 worldPosition) {
  if (count == 0) return;
  // `endIndex` only grows, and the remainder makes the slots a ring: with 4096 particles, spawn
  // 4097 takes slot 1 and replaces the particle there.
  const int slot = endIndex % count;
  const Vec3 p = MultiplyPoint(Wind::staticWorld2Wind, worldPosition);
  // Positions outside the wind's box land on its nearest face. Alpha 1 marks the texel as a new
  // particle, against 0 in the unused ones.
  pixels.at(static_cast<size_t>(slot)) = ToBytes(Vec4(glm::clamp(p, 0.0f, 1.0f), 1));
  const Vec2 spawn(Time::Now(), Random::Value());
  for (size_t k = 0; k < 4; ++k) uv4s.at(static_cast<size_t>(slot) * 4 + k) = spawn;
  ++endIndex;
}

void WindParticleSystem::ApplyNewParticles(Ref<RenderTexture> target) {
  if (startIndex == endIndex) return;
  srcTex->SetPixels(pixels);
  Graphics::Blit(srcTex, target, alphaBlitMaterial);
  // Clears just the slots queued since the last call, or the next batch would stamp these
  // particles at their spawn points again.
  for (int i = startIndex; i < endIndex; ++i) {
    pixels.at(static_cast<size_t>(i % count)) = Color32(0, 0, 0, 0);
  }
  mesh->SetUvs(3, uv4s);
  startIndex = endIndex;
}

void WindParticleSystem::SetMoveInputs(float dt) {
  moveMaterial->SetFloat(kAmountId, amount);
  moveMaterial->SetFloat(kDeltaId, dt);
  // Named one by one because C++ leaves the order of evaluating call arguments open, and the order
  // of draws must stay fixed.
  const float r0 = Random::Value();
  const float r1 = Random::Value();
  const float r2 = Random::Value();
  const float r3 = Random::Value();
  moveMaterial->SetVector(kRandomId, Vec4(r0, r1, r2, r3));
}

void WindParticleSystem::Redraw(float dt) {
  if (!mesh) Setup();
  if (!sceneObject->IsActiveInHierarchy()) {
    // Nobody sees a hidden system, so its blits are skipped; its clock and its draws from the
    // global stream go on as before, and it warms up afresh when it is shown.
    SetMoveInputs(dt);
    simulatedTime += dt;
    alternate = !alternate;
    stale = true;
    return;
  }
  if (stale) Warmup();
  const Ref<RenderTexture> src = SrcRenderTexture();
  const Ref<RenderTexture> dst = DstRenderTexture();
  // Spawns must enter the source before the blit, so that they are carried into the destination
  // with the rest. While the system is hidden they stay queued.
  ApplyNewParticles(src);
  SetMoveInputs(dt);
  Blit(src, dst);
  simulatedTime += dt;
  alternate = !alternate;
}

void WindParticleSystem::SetInterpolate(float interpolate) {
  // The whole part tells which buffer is newer: 0 to 1 blends from `texture0` to `texture1`, 1 to
  // 2 back again. With `alternate` set, 0.25 becomes 1.25.
  interpolator = (alternate ? 1.0f : 0.0f) + interpolate;
  if (mr) mr->properties.SetFloat(kInterpolatorId, interpolator);
}

Routine<> WindParticleSystem::ParticleUpdate() {
  while (true) {
    co_await StepAndBlend(texture0, texture1, 1);
    co_await StepAndBlend(texture1, texture0, 2);
    // Subtracting, rather than resetting to zero, keeps the overshoot: 2.05 carries on from 0.05.
    interpolator -= 2;
  }
}

Routine<> WindParticleSystem::StepAndBlend(Ref<RenderTexture> from, Ref<RenderTexture> to,
                                           float until) {
  if (stale) Warmup();
  ApplyNewParticles(from);
  SetMoveInputs(timeStep);
  Blit(from, to);
  // After a long frame the value may already be past `until`, and the step then ends without
  // yielding. With a step of 0.1, a frame of 0.25 seconds adds 2.5, so the second step runs in the
  // same frame and blending resumes at 0.5.
  while (interpolator < until) {
    mr->properties.SetFloat(kInterpolatorId, interpolator);
    interpolator += Time::Delta() / timeStep;
    co_yield NextFrame{};
  }
}

DECLARE(WindParticle) { FIELDS(mode, multiplier); }

void WindParticle::OnStart() {
  particleSystems = GetComponentsInChildren<ParticleSystem>(Inactive::Include);
  if (const Ref<Island> island = GetComponentInParent<Island>(Inactive::Include)) {
    wind = island->wind ? island->wind : island->GetComponentInChildren<Wind>(Inactive::Include);
  }
  // Without a wind the component switches itself off, which is why LateUpdate uses `wind`
  // unchecked.
  SetEnabled(static_cast<bool>(wind));
}

void WindParticle::LateUpdate() {
  const float step = Time::Delta() * multiplier;
  // The world's wind speed is the same for every particle of the frame.
  const float speed = Wind::GlobalWindSpeed();
  for (const Ref<ParticleSystem>& system : particleSystems) {
    if (!system) continue;
    for (Particle& particle : system->Particles()) {
      // Only the linear sample is multiplied by the global speed here. A linear wind of 2 at speed
      // 1.5 over a step of 0.02 moves the particle 0.06.
      const Vec3 w = mode == SampleMode::Point
                         ? wind->GetWindPoint(particle.position)
                         : wind->GetWindDirectionLinear(particle.position) * speed;
      particle.position += w * step;
    }
  }
}

}  // namespace skerwind
