#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "game/prelude.h"

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
class PixelTexture;
class ParticleSystem;
class RenderTexture;
class Shader;
class Sprite;
class Texture;
}  // namespace engine

namespace skerwind {

class Wind;

/// Rain or snow that the wind carries: sprite quads whose positions live in two float textures,
/// in the wind's unit cube, and are moved by the "move" shader one blit a step. The "draw" shader
/// places each quad at its particle's texel, blended between the two latest steps. The weather
/// sets how much falls, and has it advanced and blended.
///
/// Particle i is texel (i mod width, i div width); its quad is vertices 4i..4i+3 at the origin,
/// uv set 0 its sprite's texture corners, set 1 the sprite's outline corners, set 2 its texel,
/// and set 3 its spawn time and a random value.
class WindParticleSystem : public Component {
 public:
  REFLECT(WindParticleSystem, Component);

  /// Builds the mesh and the textures; the first warm-up does it too if need be.
  void Setup();
  /// Every particle to a random point of the wind's box.
  void Randomize();
  /// Runs the simulation ahead, so that a level starts in weather that has been falling for a
  /// while. The newest positions end in `texture0`.
  void Warmup() { Warmup(kWarmupIterations, kWarmupTimeScale); }
  void Warmup(int iterations, float timeScale);
  /// Applies spawned particles and moves them on by one step of `dt` seconds; the two buffers
  /// change places. A hidden system only keeps count of its steps.
  void Redraw(float dt);
  /// Where between the last two steps to draw, from 0 to 1.
  void SetInterpolate(float interpolate);
  /// Queues one new particle; it reaches the buffers with the next step.
  void SpawnParticle(Vec3 worldPosition);
  /// Runs the system by itself, a step every `timeStep`, drawing in between.
  Routine<> ParticleUpdate();

  int Width() const { return width; }
  int Height() const { return height; }
  int Count() const { return count; }
  Ref<RenderTexture> SrcRenderTexture() const { return alternate ? texture0 : texture1; }
  Ref<RenderTexture> DstRenderTexture() const { return alternate ? texture1 : texture0; }
  Ref<Mesh> GetMesh() const { return mesh; }
  Ref<PixelTexture> SrcTex() const { return srcTex; }
  Ref<Material> MoveMaterial() const { return moveMaterial; }
  float Interpolator() const { return interpolator; }
  bool Alternate() const { return alternate; }
  /// Seconds moved so far.
  float SimulatedTime() const { return simulatedTime; }

  void OnCreate() override;
  void OnDestroy() override;

  static constexpr int kWarmupIterations = 100;
  static constexpr float kWarmupTimeScale = 7;

  Ref<Shader> alphaBlit;
  bool randomizeStart = true;
  float timeStep = 0.1f;
  Vec2 texSize{64, 64};
  std::vector<Ref<Sprite>> sprites;
  bool flipX = false;
  bool flipY = false;
  Ref<Material> srcMoveMaterial;
  Ref<Material> drawMaterial;
  /// How much falls, from 0 to 1.
  float amount = 0;

 private:
  void BuildMesh();
  void MakeTextures();
  /// The random starting points, drawn from the game's stream the first time.
  void MakeStarts();
  void ApplyNewParticles(Ref<RenderTexture> target);
  void SetMoveInputs(float dt);
  void Blit(Ref<Texture> from, Ref<RenderTexture> to) const;
  /// One step from `from` into `to`, then drawn between them until the interpolator reaches
  /// `until`.
  Routine<> StepAndBlend(Ref<RenderTexture> from, Ref<RenderTexture> to, float until);

  Ref<Mesh> mesh;
  int width = 0;
  int height = 0;
  int count = 0;
  float interpolator = 0;
  int startIndex = 0;
  int endIndex = 0;
  std::vector<Vec2> uv4s;
  std::vector<Color32> pixels;
  bool alternate = false;
  /// Steps were skipped while hidden, or the warm-up waits, so the buffers do not show falling
  /// weather.
  bool stale = false;
  float simulatedTime = 0;
  Ref<RenderTexture> texture0;
  Ref<RenderTexture> texture1;
  Ref<PixelTexture> randomTex;
  Ref<PixelTexture> srcTex;
  Ref<PixelTexture> noiseTex;
  Ref<Material> moveMaterial;
  Ref<MeshRenderer> mr;

  static inline Ref<Material> alphaBlitMaterial;
};

/// Carries the engine particles below it along the island's wind.
class WindParticle : public Component {
 public:
  REFLECT(WindParticle, Component);

  enum class SampleMode { Linear, Point };

  void OnStart() override;
  void LateUpdate() override;

  SampleMode mode = SampleMode::Linear;
  float multiplier = 1;

 private:
  Ref<Wind> wind;
  std::vector<Ref<ParticleSystem>> particleSystems;
};

}  // namespace skerwind
