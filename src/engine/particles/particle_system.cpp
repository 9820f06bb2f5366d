/*
 * Runs particles on the CPU: LateUpdate makes a start that is still pending, then calls Step,
 * which cuts the time into short substeps that first move what is out and then emit more. All
 * emission ends in EmitOne, which enforces maxParticles. Fractions of a particle owed by time and
 * by distance carry over between steps, so low rates still emit. CollectDraws turns what lives
 * into quads for the camera.
 */
#include "engine/particles/particle_system.h"

#include "engine/content/value_reader.h"
#include "engine/core/time.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/draw_list.h"
#include "engine/particles/particle_quads.h"

namespace engine {
namespace {

constexpr Vec3 kGravity(0, -9.81f, 0);
constexpr float kLongestStep = 0.05f;
constexpr float kBeforeStart = -1;
/// After the game's own late updates, which may still move an emitter.
constexpr int kUpdateOrder = 1000;

// Leaves the fraction as debt for the next step: 2.7 owed gives 2 and leaves 0.7. A debt below
// zero gives none and stays as it is.
int TakeWhole(float& owed) {
  const int whole = std::max(FloorToInt(owed), 0);
  owed -= whole;
  return whole;
}

}  // namespace

DECLARE(Spread) {
  FIELDS(min, max);
  declare.ReadWith([](Spread& spread, const Node& node, ValueReader& reader) {
    const Vec2 ends = node.IsScalar() ? Vec2(node.Float()) : reader.Read<Vec2>(node);
    spread = {ends.x, ends.y};
  });
}

DECLARE(ParticleSystem) {
  FIELDS(playOnEnable, looping, prewarm, destroyWhenDone, localSpace, scalesParticles, duration,
         maxParticles);
  FIELDS(rate, ratePerDistance, bursts, shape, lifetime, speed, size, rotation, spin, startColor);
  FIELDS(gravity, drag, sizeOverLife, colorOverLife, sprites, facing, stretch, spriteRadius,
         spriteReach);
  OPERATIONS(Play, Stop, Clear, Emit);
  declare.Order(kUpdateOrder);
}

void ParticleSystem::OnCreate() { random.Seed(InstanceId()); }

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  justEnabled = true;
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  particles.clear();
  emitting = hasPlayed = false;
}

void ParticleSystem::LateUpdate() {
  // Play may have run since the enabling; hasPlayed then prevents a second restart, which would
  // repeat the bursts at time 0.
  if (std::exchange(justEnabled, false) && playOnEnable && !hasPlayed) Restart();
  Step(Time::Delta());
  if (destroyWhenDone && hasPlayed && !IsAlive()) Destroy(sceneObject);
}

void ParticleSystem::Play() {
  for (const auto& system : GetComponentsInChildren<ParticleSystem>()) system->Restart();
}

void ParticleSystem::Stop() {
  for (const auto& system : GetComponentsInChildren<ParticleSystem>()) {
    // Clearing justEnabled also cancels a start by playOnEnable that the next LateUpdate would
    // make.
    system->emitting = system->justEnabled = false;
  }
}

void ParticleSystem::Clear() {
  for (const auto& system : GetComponentsInChildren<ParticleSystem>()) system->particles.clear();
}

void ParticleSystem::Simulate(float seconds) {
  for (const auto& system : GetComponentsInChildren<ParticleSystem>()) system->Step(seconds);
}

void ParticleSystem::Replay(float seconds) {
  const bool wasEmitting = emitting;
  particles.clear();
  random.Seed(InstanceId());
  // With no particles and emitting off, Restart finds the system idle and so prewarms it again.
  emitting = hasPlayed = false;
  if (!wasEmitting) return;
  Restart();
  Step(seconds);
}

void ParticleSystem::Restart() {
  if (!IsActiveAndEnabled()) return;
  // Read before emitting is set, which would make it alive. Prewarming a system with particles
  // still out would age those by a whole lifetime.
  const bool wasIdle = !IsAlive();
  emitting = hasPlayed = true;
  time = owedForTime = owedForDistance = 0;
  lastPosition = transform->Position();
  EmitBursts(kBeforeStart, 0);
  if (looping && prewarm && wasIdle) Step(lifetime.max);
}

void ParticleSystem::Step(float seconds) {
  if (!IsAlive() || seconds <= 0) return;
  // Once for the whole step, as the transform stands still during the substeps, and first, so that
  // these particles take part in all the movement.
  if (emitting) EmitOverDistance();
  // 0.12 s makes 3 substeps of 0.04 s.
  const int steps = CeilToInt(seconds / kLongestStep);
  for (int i = 0; i < steps; ++i) {
    MoveParticles(seconds / steps);
    if (emitting) EmitOverTime(seconds / steps);
  }
}

void ParticleSystem::MoveParticles(float seconds) {
  const Vec3 pull = gravity * (localSpace ? transform->InverseTransformVector(kGravity) : kGravity);
  const float keptSpeed = std::exp(-drag * seconds);
  for (Particle& particle : particles) {
    particle.velocity = (particle.velocity + pull * seconds) * keptSpeed;
    particle.position += particle.velocity * seconds;
    particle.rotation += particle.spin * seconds;
    particle.age += seconds;
  }
  std::erase_if(particles,
                [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

// With a duration of 1, a step of 0.05 from time 0.98 pays for 0.02 s if not looping and for all
// 0.05 s if looping. Bursts after 0.98 up to 1 go out, then time wraps to 0.03 and a looping
// system emits the bursts from 0 to 0.03 as well.
void ParticleSystem::EmitOverTime(float seconds) {
  const float from = std::exchange(time, time + seconds);
  owedForTime += rate * (looping ? seconds : std::min(time, duration) - from);
  Emit(TakeWhole(owedForTime));
  EmitBursts(from, std::min(time, duration));
  if (time < duration) return;
  emitting = looping;
  // A duration of 0 would make fmod return NaN.
  time = duration > 0 ? std::fmod(time, duration) : 0;
  if (looping) EmitBursts(kBeforeStart, time);
}

// Spreads the particles over the way since the last call, from the new position back: 4 of them
// lie at 0, 1/4, 2/4 and 3/4 of it. Whole particles beyond maxParticles are dropped, not owed.
void ParticleSystem::EmitOverDistance() {
  const Vec3 back = std::exchange(lastPosition, transform->Position()) - transform->Position();
  owedForDistance += ratePerDistance * Length(back);
  const int count = std::min(TakeWhole(owedForDistance), maxParticles);
  for (int i = 0; i < count; ++i) EmitOne(back * (float(i) / count));
}

void ParticleSystem::EmitBursts(float from, float to) {
  for (const Burst& burst : bursts) {
    if (burst.time > from && burst.time <= to) Emit(RoundToInt(burst.count.Draw(random)));
  }
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < std::min(count, maxParticles); ++i) EmitOne(kZero);
}

void ParticleSystem::EmitOne(Vec3 offset) {
  if (std::ssize(particles) >= maxParticles) return;
  const float scale = scalesParticles ? std::abs(transform->WorldScale().x) : 1;
  const Ray start = shape.Draw(random);
  Particle particle{.position = start.origin,
                    .velocity = start.direction * speed.Draw(random),
                    .lifetime = lifetime.Draw(random),
                    .size = size.Draw(random) * scale,
                    .rotation = rotation.Draw(random),
                    .spin = spin.Draw(random),
                    .color = startColor.Evaluate(random.Value()),
                    .sprite = random.Range(0, static_cast<int>(sprites.size()))};
  // In local space the transform is applied to places and velocities when the quads are built. It
  // is not applied to sizes there, so those were scaled above for both cases.
  if (!localSpace) {
    particle.position = transform->TransformPoint(particle.position) + offset;
    particle.velocity = transform->TransformDirection(particle.velocity) * scale;
  }
  particles.push_back(particle);
}

Bounds ParticleSystem::LocalBounds() const {
  Bounds bounds;
  for (const Particle& particle : particles) {
    bounds.Encapsulate(localSpace ? particle.position
                                  : transform->InverseTransformPoint(particle.position));
  }
  return bounds;
}

void ParticleSystem::CollectDraws(const Camera& camera, DrawList& list) {
  if (particles.empty()) return;
  BuildParticleQuads(*this, particles, camera.transform->Rotation(), quads);
  // Particles can be out and yet give no vertices, when their reach is 0.
  if (quads.VertexCount() == 0) return;
  const bool hasSprite = !sprites.empty() && sprites.front();
  // The quads already lie along the world's axes from the system's position, so the matrix only
  // translates; rotation or scale here would apply twice.
  AddAsSprite({.geometry = &quads,
               .matrix = TranslationMatrix(transform->Position()),
               .texture = hasSprite ? sprites.front()->GetTexture().Get() : nullptr},
              list);
}

}  // namespace engine
