#pragma once

#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/particles/emitter_shape.h"

namespace engine {

/// Each particle draws its own value between these. Content writes `[min, max]` or one number.
struct Spread {
  REFLECT(Spread);

  float Draw(RandomGenerator& random) const { return random.Range(min, max); }

  float min = 0;
  float max = 0;
};

/// Places and velocities are in the world, or in the system's space if it has `localSpace`.
struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float size = 1;
  float rotation = 0;  ///< Degrees, counter-clockwise.
  float spin = 0;
  Color color = kWhite;
  int sprite = 0;
};

/// Emits, moves and draws small sprites. It has its own random numbers, so it never disturbs the
/// game's. The transform's scale stretches the shape, and its x scales sizes and speeds too
/// if `scalesParticles` is set. Switching it off clears it.
class ParticleSystem : public Renderer {
 public:
  REFLECT(ParticleSystem, Renderer);

  enum class Facing {
    Camera,
    Velocity,  ///< Its top points where it flies.
    Ground,    ///< Flat, as on water.
  };

  struct Burst {
    REFLECT_FIELDS(Burst, time, count);
    float time = 0;
    Spread count{1, 1};
  };

  // These four also act on the active systems below this one.

  /// Starts emitting from the beginning. Bursts at time 0 appear at once, and particles that are
  /// out already live on, so one system can be moved and played many times in a frame.
  void Play();
  /// Ends the emission; particles that are out live on.
  void Stop();
  /// Removes the particles that are out.
  void Clear();
  /// Advances by `seconds`, on top of what the frame does.
  void Simulate(float seconds);
  /// This system alone, for a picture that must come out the same in every run: starts again as
  /// it was made, nothing out and its random numbers drawn afresh from its id, and runs on for
  /// `seconds` as frames would. One that was not emitting is only emptied.
  void Replay(float seconds);

  void Emit(int count);

  bool IsEmitting() const { return emitting; }
  bool IsAlive() const { return emitting || !particles.empty(); }
  /// To be read or changed in place.
  std::span<Particle> Particles() { return particles; }

  Bounds LocalBounds() const override;
  void CollectDraws(const Camera& camera, DrawList& list) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  bool playOnEnable = true;  ///< Read at the end of the frame in which it was enabled.
  bool looping = false;
  bool prewarm = false;          ///< A looping system starts as if it had run for long.
  bool destroyWhenDone = false;  ///< Destroys its object once it has played and is empty.
  bool localSpace = false;       ///< Particles move with the transform.
  bool scalesParticles = true;
  float duration = 1;
  int maxParticles = 256;

  float rate = 0;             ///< Particles a second.
  float ratePerDistance = 0;  ///< Particles for each unit that the transform moves.
  std::vector<Burst> bursts;
  EmitterShape shape;

  Spread lifetime{1, 1};
  Spread speed{1, 1};
  Spread size{0.1f, 0.1f};  ///< Width in units; the height follows the sprite.
  Spread rotation;
  Spread spin;          ///< Degrees a second.
  Gradient startColor;  ///< Each particle takes the colour at a random time of it.

  float gravity = 0;   ///< As a share of the world's; below zero it lifts.
  float drag = 0;      ///< The rate, per second, at which speed decays.
  Curve sizeOverLife;  ///< A factor from birth (0) to death (1); 1 without keys.
  Gradient colorOverLife;

  std::vector<Ref<Sprite>> sprites;  ///< On one texture. Each particle takes one at random.
  Facing facing = Facing::Camera;
  float stretch = 0;  ///< Facing its velocity, it is longer by the way of this many seconds.
  /// Above 0, its sprites show nothing further from their middle than this share of the way to
  /// their quad's sides (1 is the circle inscribed in the quad), so each is drawn as the octagon
  /// round that circle: what lies outside it would be shaded and blended for nothing.
  float spriteRadius = 0;
  /// With `spriteRadius`, how far out a fainter particle shows anything: pairs of the alpha of a
  /// particle's colour (0 to 255) and a radius, as `spriteRadius` measures it, beyond which no
  /// particle that faint moves a pixel by half a step of 255, from the faintest up. A particle
  /// takes the first pair whose alpha its own does not pass, or `spriteRadius` beyond them all,
  /// and a radius of 0 leaves it out.
  std::vector<Vec2> spriteReach;

 private:
  void Restart();
  void Step(float seconds);
  void MoveParticles(float seconds);
  void EmitOverTime(float seconds);
  void EmitOverDistance();
  /// Those due after `from`, up to and at `to`.
  void EmitBursts(float from, float to);
  /// `offset` shifts the emitter in the world.
  void EmitOne(Vec3 offset);

  RandomGenerator random;
  std::vector<Particle> particles;
  Geometry quads;
  bool justEnabled = false;
  bool emitting = false;
  bool hasPlayed = false;
  float time = 0;
  float owedForTime = 0;
  float owedForDistance = 0;
  Vec3 lastPosition{0};
};

}  // namespace engine
