#include "engine/particles/particle_quads.h"

namespace engine {
namespace {

constexpr Vec2 kCorners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
constexpr int kQuadIndices[] = {0, 1, 2, 2, 3, 0};
/// The regular octagon round the circle inscribed in the quad, in the quad's terms from its middle
/// and wound as the quad is: its sides touch the circle, and its corners lie on the quad's sides,
/// tan(22.5 deg) of the half side from their middles.
constexpr float kCut = 0.41421356f;
constexpr Vec2 kOctagon[] = {{-1, -kCut}, {-1, kCut}, {-kCut, 1}, {kCut, 1},
                             {1, kCut},   {1, -kCut}, {kCut, -1}, {-kCut, -1}};
constexpr int kOctagonIndices[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 7};

/// Where one unit of a sprite's width and height go.
struct Axes {
  Vec3 right, up;
};

Axes AxesOf(const ParticleSystem& system, const Particle& particle, Vec3 velocity, float size,
            Quat cameraRotation) {
  using enum ParticleSystem::Facing;
  if (system.facing == Velocity) {
    const Vec3 view = cameraRotation * kForward, across = ProjectOnPlane(velocity, view);
    const Vec3 up = Normalized(across);
    if (up != kZero) return {Cross(up, view) * size, up * size + across * system.stretch};
  }
  const Vec3 right = system.facing == Ground ? kRight : cameraRotation * kRight;
  const Vec3 up = system.facing == Ground ? kForward : cameraRotation * kUp;
  const float cos = std::cos(particle.rotation * kDeg2Rad) * size;
  const float sin = std::sin(particle.rotation * kDeg2Rad) * size;
  return {right * cos + up * sin, up * cos - right * sin};
}

/// The quad one unit wide, about its pivot, and its texture coordinates.
std::pair<Rect, Rect> ShapeOf(const ParticleSystem& system, const Particle& particle) {
  if (size_t(particle.sprite) >= system.sprites.size() || !system.sprites[particle.sprite]) {
    return {Rect(-0.5f, -0.5f, 1, 1), Rect(0, 0, 1, 1)};
  }
  const Sprite& sprite = *system.sprites[particle.sprite];
  const Rect local = sprite.LocalRect();
  return {Rect(local.Min() / local.width, local.Size() / local.width), sprite.UvRect()};
}

/// How far out a round sprite of `color` can show anything, as `spriteRadius` measures it.
float ReachOf(const ParticleSystem& system, Color32 color) {
  for (const Vec2& reach : system.spriteReach) {
    if (color.a <= reach.x) return std::min(reach.y, system.spriteRadius);
  }
  return system.spriteRadius;
}

}  // namespace

void BuildParticleQuads(const ParticleSystem& system, std::span<const Particle> particles,
                        Quat cameraRotation, Geometry& quads) {
  const Mat4 toWorld = system.localSpace ? system.transform->LocalToWorld() : kIdentity;
  const Vec3 origin = system.transform->Position();
  quads.Clear();
  for (const Particle& particle : particles) {
    const float life = InverseLerp(0, particle.lifetime, particle.age);
    const Curve& growth = system.sizeOverLife;
    const float size = particle.size * (growth.keys.empty() ? 1 : growth.Evaluate(life));
    const Color32 color = particle.color * system.colorOverLife.Evaluate(life);
    const bool round = system.spriteRadius > 0;
    const float radius = round ? ReachOf(system, color) : 0;
    if (round && radius <= 0) continue;
    const Vec3 center = MultiplyPoint(toWorld, particle.position) - origin;
    const Axes axes =
        AxesOf(system, particle, MultiplyVector(toWorld, particle.velocity), size, cameraRotation);
    const auto [shape, uvs] = ShapeOf(system, particle);

    const std::span<const int> indices =
        round ? std::span<const int>(kOctagonIndices) : kQuadIndices;
    for (int index : indices) quads.indices.push_back(quads.VertexCount() + index);
    for (const Vec2& point : round ? std::span<const Vec2>(kOctagon) : kCorners) {
      // Where the point lies in the quad, from (0, 0) to (1, 1).
      const Vec2 corner = round ? (point * radius + 1.0f) * 0.5f : point;
      const Vec2 offset = shape.NormalizedToPoint(corner);
      quads.positions.push_back(center + axes.right * offset.x + axes.up * offset.y);
      quads.colors.push_back(color);
      quads.uvs[0].push_back(uvs.NormalizedToPoint(corner));
      quads.uvs[1].push_back(corner * 2.0f - 1.0f);
      quads.uvs[2].emplace_back(life, size);
    }
  }
}

}  // namespace engine
