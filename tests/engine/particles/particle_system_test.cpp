/*
 * Runs particle systems in a small world, a fixed step at a time, and checks what they hold, where
 * it lies and what reaches the screen. The tests set up the fixture's system, move time on with
 * Wait, or by hand with Simulate and Replay, and then read the live particles. The last two pass
 * those particles to BuildParticleQuads and compare the shapes of round sprites with the plain
 * quad or with radii worked by hand.
 */
#include "engine/particles/particle_system.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/particles/particle_quads.h"
#include "support/drawing_test.h"
#include "support/near.h"

namespace engine {
namespace {

// Gives each test a fresh system whose particles have no speed of their own, so that positions
// come from where they were emitted.
struct Particles : ::test::DrawingTest {
  Particles() { system->speed = {}; }

  static void Wait(float seconds) {
    // A step of 1/32 is exact in binary, so 2 seconds are 64 frames with no drift in the sum.
    for (int i = 0; i < RoundToInt(seconds * 32); ++i) World::RunFrame(1.0f / 32);
  }

  Ref<ParticleSystem> system = SceneObject::Create()->AddComponent<ParticleSystem>();
};

TEST_F(Particles, EmitsAtItsRateUpToItsLimitAndLeavesTheGamesDiceAlone) {
  system->looping = true;
  system->rate = 8;
  system->lifetime = {100, 100};
  system->maxParticles = 20;
  const Random::State dice = Random::GetState();
  Wait(2);
  // 8 a second for 2 seconds; the next 2 would make 32 but for the limit, and nothing dies within
  // 100 seconds.
  EXPECT_EQ(system->Particles().size(), 16u);
  Wait(2);
  EXPECT_EQ(system->Particles().size(), 20u);
  EXPECT_EQ(Random::GetState(), dice);
}

TEST_F(Particles, OneEffectCanBePlayedInTwoPlacesInOneFrame) {
  const auto child =
      SceneObject::Create("Child", system->transform)->AddComponent<ParticleSystem>();
  system->playOnEnable = child->playOnEnable = false;
  child->bursts = {{0, {1, 1}}, {0.5f, {3, 3}}};
  child->speed = {};
  child->size = {0.5f, 0.5f};
  child->startColor.colorKeys = {{0, kRed}};
  for (const float x : {-0.5f, 0.5f}) {
    system->transform->SetPosition({x, 0, 0});
    system->Play();
  }
  AddCamera();
  EXPECT_EQ(ScreenAt(-0.5f) + ScreenAt(0) + ScreenAt(0.5f), "FF0000000000FF0000");
  Wait(0.75f);
  // Each Play fires the burst of 1 at once, but the second restarts the clock before 0.5 s, so the
  // burst of 3 comes only once: 1 + 1 + 3 = 5.
  EXPECT_EQ(child->Particles().size(), 5u);
  system->Clear();
  EXPECT_EQ(ScreenAt(0.5f), "000000");
}

TEST_F(Particles, StandsStillInAPauseUnlessAdvancedByHand) {
  system->gravity = 1;
  system->lifetime = {5, 5};
  system->Emit(1);
  Time::SetScale(0);
  Wait(1);
  EXPECT_EQ(system->Particles()[0].position, kZero);
  system->Simulate(1);
  EXPECT_TRUE(::test::Near(system->Particles()[0].velocity, {0, -9.81f, 0}));
}

TEST_F(Particles, AReplayGivesTheSameParticlesHoweverLongItHadRunAndEmptiesOneThatHadEnded) {
  system->looping = system->prewarm = true;
  system->rate = 6;
  system->lifetime = {1, 3};
  system->speed = {0.5f, 2};
  system->shape.angle = 40;
  const auto replayed = [&](float before) {
    Wait(before);
    system->Replay(2.5f);
    std::vector<Vec3> positions;
    for (const Particle& particle : system->Particles()) positions.push_back(particle.position);
    return positions;
  };
  const std::vector<Vec3> first = replayed(0.5f);
  EXPECT_FALSE(first.empty());
  // This run has an earlier replay and 3 more seconds behind it, yet the positions must match
  // exactly.
  EXPECT_EQ(replayed(3), first);
  system->Stop();
  system->Replay(2.5f);
  EXPECT_TRUE(system->Particles().empty());
}

TEST_F(Particles, ATrailFillsItsPathAndEndsItselfOnceItsParticlesAreGone) {
  system->ratePerDistance = 2;
  system->destroyWhenDone = true;
  // Frames run at the origin first, so the jump counts as distance travelled: 2 units at 2 a unit
  // make 4 particles, half a unit apart.
  Wait(0.25f);
  system->transform->SetPosition({2, 0, 0});
  Wait(0.25f);
  system->Stop();
  ASSERT_EQ(system->Particles().size(), 4u);
  EXPECT_TRUE(::test::Near(system->Particles()[3].position, {0.5f, 0, 0}));
  Wait(0.5f);
  EXPECT_TRUE(system);
  Wait(0.5f);
  EXPECT_FALSE(system);
}

/// The signed area of each triangle of `shape`, seen from above.
std::vector<float> AreasFromAbove(const Geometry& shape) {
  std::vector<float> areas;
  for (size_t i = 0; i + 2 < shape.indices.size(); i += 3) {
    const Vec3 a = shape.positions[shape.indices[i]], b = shape.positions[shape.indices[i + 1]],
               c = shape.positions[shape.indices[i + 2]];
    // Half the cross product's upward part is the area on the ground, and its sign tells the
    // winding.
    areas.push_back(0.5f * Cross(b - a, c - a).y);
  }
  return areas;
}

TEST_F(Particles, ARoundSpriteIsTheOctagonRoundItsCircleCutFromItsQuad) {
  system->facing = ParticleSystem::Facing::Ground;
  system->size = {2, 2};
  system->Emit(1);
  system->Particles()[0].rotation = 30;
  Geometry quad;
  BuildParticleQuads(*system, system->Particles(), Quat(), quad);
  ASSERT_EQ(quad.VertexCount(), 4);
  const Vec3 origin = quad.positions[0], up = quad.positions[1] - origin,
             right = quad.positions[3] - origin;
  const Vec2 uvOrigin = quad.uvs[0][0], uvUp = quad.uvs[0][1] - uvOrigin,
             uvRight = quad.uvs[0][3] - uvOrigin;
  const std::vector<float> quadAreas = AreasFromAbove(quad);
  const float quadArea = quadAreas[0] + quadAreas[1];

  for (const float radius : {1.0f, 0.9f}) {
    SCOPED_TRACE(radius);
    system->spriteRadius = radius;
    Geometry octagon;
    BuildParticleQuads(*system, system->Particles(), Quat(), octagon);
    ASSERT_EQ(octagon.VertexCount(), 8);
    ASSERT_EQ(octagon.indices.size(), 18u);
    // Each corner of the octagon lies where the quad's own blend puts its corner, with the quad's
    // texture place there and its colour, so that the octagon draws what the quad draws inside it.
    for (int i = 0; i < 8; ++i) {
      // uvs[1] runs from -1 to 1 across the quad; this brings it to the 0 to 1 that weighs the
      // quad's edges.
      const Vec2 corner = octagon.uvs[1][i], along = (corner + 1.0f) * 0.5f;
      EXPECT_TRUE(::test::Near(octagon.positions[i], origin + right * along.x + up * along.y));
      EXPECT_TRUE(::test::Near(octagon.uvs[0][i], uvOrigin + uvRight * along.x + uvUp * along.y));
      EXPECT_EQ(octagon.colors[i], quad.colors[0]);
      EXPECT_NEAR(std::max(std::abs(corner.x), std::abs(corner.y)), radius, 1e-6f);
      // Every side keeps the whole circle inside: its line passes the middle at the radius.
      const Vec2 next = octagon.uvs[1][(i + 1) % 8], side = Normalized(next - corner);
      EXPECT_NEAR(std::abs(corner.x * side.y - corner.y * side.x), radius, 1e-5f) << i;
    }
    // Wound as the quad is, and smaller by its corners.
    float octagonArea = 0;
    for (const float area : AreasFromAbove(octagon)) {
      EXPECT_GT(area * quadAreas[0], 0.0f);
      octagonArea += area;
    }
    // An octagon round a circle of radius r covers 8 * r * r * tan(pi / 8) of the quad's 4: about
    // 0.83 of it at radius 1 and 0.67 at 0.9.
    EXPECT_NEAR(octagonArea / quadArea, radius * radius * 2 * std::tan(kPi / 8), 1e-4f);
  }
}

TEST_F(Particles, AFaintRoundSpriteIsDrawnOnlyAsFarOutAsItShowsAndNotAtAllWhenClear) {
  system->facing = ParticleSystem::Facing::Ground;
  system->spriteRadius = 0.9f;
  // Each pair gives the highest alpha it serves and the radius for it. Alpha 10 takes 0.5; 11 goes
  // on to the next pair, whose 1.2 is cut to 0.9; 255 is past them all and gets the full 0.9.
  system->spriteReach = {{0, 0}, {10, 0.5f}, {40, 1.2f}};
  system->Emit(4);
  const std::span<Particle> particles = system->Particles();
  ASSERT_EQ(particles.size(), 4u);
  const uint8_t alphas[] = {0, 10, 11, 255};
  for (int i = 0; i < 4; ++i) system->Particles()[i].color = Color32(255, 255, 255, alphas[i]);
  Geometry octagons;
  BuildParticleQuads(*system, particles, Quat(), octagons);
  // The clear one is left out; the faint one reaches half way; a pair's radius never passes the
  // sprite's own.
  ASSERT_EQ(octagons.VertexCount(), 24);
  ASSERT_EQ(octagons.indices.size(), 54u);
  const float radii[] = {0.5f, 0.9f, 0.9f};
  for (int i = 0; i < 24; ++i) {
    const Vec2 corner = octagons.uvs[1][i];
    EXPECT_NEAR(std::max(std::abs(corner.x), std::abs(corner.y)), radii[i / 8], 1e-6f) << i;
    EXPECT_EQ(octagons.colors[i].a, alphas[i / 8 + 1]) << i;
  }
  // Indices count on from one octagon to the next, so the last of 24 corners is 23.
  EXPECT_EQ(*std::ranges::max_element(octagons.indices), 23);
}

}  // namespace
}  // namespace engine
