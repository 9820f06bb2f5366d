/*
 * Checks the wind over an island and what it moves: smoke plumes, weather particles and other
 * particle effects. Most wind tests build a grid with IslandSite, hand it to a Wind, run Setup and
 * then ForceSimulate, and read the settled cells back through VectorAt or the GetWind samplers.
 * The fixtures based on DrawingTest render instead, and judge the pixels of the particle buffers
 * or of the captured screen. Much of the state is shared beyond one object: shader globals, the
 * static Wind::staticWorld2Wind, the static smoke nodes and the Random stream. Tests therefore set
 * or seed what they depend on before the step that reads it.
 */
#include <gmock/gmock.h>

#include <bit>

#include "engine/content/assets.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/image.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/render_texture.h"
#include "engine/gfx/shader_globals.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "engine/math/hash.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/space/vavuv_opace.h"
#include "game/render/island/topdown_camera.h"
#include "game/world/wind/wind.h"
#include "game/world/wind/wind_particle_system.h"
#include "game/world/wind/wind_smoke.h"
#include "support/drawing_test.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

/// An open grid with a solid block in the middle of its lower layers, ringed by half-covered air,
/// as land rises from open water.
Wind::Site IslandSite(Vec3Int size) {
  // The block is centred on size / 2 in x and z. For size {11, 4, 11} the solid cells are x 4 to 6
  // and z 3 to 7 in layers 0 and 1, and the half-covered ring widens that to x 3 to 7 and z 2 to
  // 8. For {7, 2, 7} the ring reaches the z border, so some border cells are half covered.
  Wind::Site site;
  site.size = size;
  site.fogRadius = 12;
  for (int z = 0; z < size.z; ++z) {
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) {
        const int dx = std::abs(x - size.x / 2);
        const int dz = std::abs(z - size.z / 2);
        float coverage = 0;
        if (y < 2 && dx <= 1 && dz <= 2)
          coverage = 1;
        else if (y < 2 && dx <= 2 && dz <= 3)
          coverage = 0.5f;
        // Corners are appended with x running fastest, then y, then z.
        site.corners.push_back({{x, y, z}, coverage});
      }
    }
  }
  // By default no cast hits anything, so neither voxels nor houses block a ray. A test that needs
  // hits replaces these callbacks before SetSite.
  site.voxelSphereCast = [](Vec3, Vec3, float, float) { return std::optional<float>(); };
  site.houseRay = [](Vec3, Vec3, float) { return false; };
  return site;
}

class Winds : public test::EngineTest {
 protected:
  // Gives a wind that is already at rest. The site and the direction go in before Setup, and Setup
  // is run to its end before ForceSimulate, because the relaxation works on what those steps
  // leave.
  Ref<Wind> Settled(Wind::Site site, Vec3 dir = {1, 0, 0.5f}) {
    const auto wind = Make<Wind>();
    wind->SetSite(std::move(site));
    wind->windDir = dir;
    wind->Setup().Finish();
    wind->ForceSimulate();
    return wind;
  }
};

TEST_F(Winds, RelaxationSettlesTheSameWayEveryTime) {
  const Vec3Int size(11, 4, 11);
  const auto first = Settled(IslandSite(size));
  const auto second = Settled(IslandSite(size));
  EXPECT_GT(first->IterationCount(), 1);
  // Stopping short of the limit shows that the relaxation converged and was not merely cut off.
  EXPECT_LT(first->IterationCount(), Wind::kMaxIterations);
  EXPECT_EQ(first->IterationCount(), second->IterationCount());
  bool blows = false;
  for (int z = 0; z < size.z; ++z) {
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) {
        const Vec3 v = first->VectorAt({x, y, z});
        ASSERT_EQ(v, second->VectorAt({x, y, z}));
        // A squared length above 0.01 is a speed above 0.1. One such cell is enough, and it keeps
        // two identical but windless grids from passing.
        blows |= SqrLength(v) > 0.01f;
      }
    }
  }
  EXPECT_TRUE(blows);
  // Cell (5, 0, 5) is the centre of the solid block, since 11 / 2 is 5.
  EXPECT_EQ(first->VectorAt({5, 0, 5}), Vec3(0)) << "solid cells have no wind";
  EXPECT_TRUE(TakeWarnings().empty());
}

TEST_F(Winds, RelaxationGivesTheFlowItAlwaysGave) {
  // Every bit of the settled flow, as the relaxation has always given it: a faster pass must sum
  // in the same order.
  const Vec3Int size(11, 4, 11);
  const auto wind = Settled(IslandSite(size));
  uint64_t digest = 0;
  for (const Wind::Link& link : wind->Links()) {
    // Hashing the bit pattern leaves no tolerance: a change in the last bit of one flow, or a zero
    // that changes sign, feeds a different value into the digest.
    digest = HashCombine(digest, std::bit_cast<uint32_t>(link.flow));
  }
  for (int z = 0; z < size.z; ++z) {
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) {
        const Vec3 v = wind->VectorAt({x, y, z});
        for (int axis = 0; axis < 3; ++axis) {
          digest = HashCombine(digest, std::bit_cast<uint32_t>(v[axis]));
        }
      }
    }
  }
  // The pass count is pinned along with the digest, so a change to the convergence test shows here
  // even if the final flow happens to agree.
  EXPECT_EQ(wind->IterationCount(), 556);
  EXPECT_EQ(digest, 7578985686000789450u);
}

TEST_F(Winds, BorderLinksWrapWithoutCoverAndKeepTheirFlow) {
  const auto wind = Settled(IslandSite({7, 2, 7}));
  int edges = 0;
  for (const Wind::Link& link : wind->Links()) {
    if (!link.edge) continue;
    ++edges;
    // Border links carry no coverage even where the cells they join are half covered, as happens
    // along the z border of this grid.
    EXPECT_EQ(link.coverage, 0);
    const float height = link.node0->pos.y / 2;
    // The expected flow is a factor that grows with height from 0.5, times the cosine between the
    // link and the wind, times a half. It is still exactly this after the relaxation, so the
    // border acts as a fixed condition that drives the inside.
    EXPECT_FLOAT_EQ(link.flow, engine::Lerp(0.5f, 1.5f, height) *
                                   Dot(link.dir, Normalized(wind->WindDir())) * 0.5f);
  }
  // Per layer: the +z and +x links of the far rows, and the diagonals that cross either.
  EXPECT_EQ(edges, 2 * (7 + 7 + 2 * (7 + 7 - 1)));
}

TEST_F(Winds, BlowsWhereTheHousesSmokeIsMostHemmedIn) {
  // The cases cover no hit at all, two hits at different distances, and two equal hits. The tie at
  // 4 gives the same direction as no hit does.
  const struct {
    std::vector<float> hits;  ///< Distance to voxels in each candidate direction; < 0 for none.
    Vec3 dir;
  } cases[] = {{{-1, -1, -1, -1}, {0, 0, 1}},
               {{-1, 3, 8, -1}, {1, 0, 0}},
               {{4, -1, 4, -1}, {0, 0, 1}},
               {{12, -1, -1, 9}, {-1, 0, 0}}};
  for (const auto& c : cases) {
    Wind::Site site = IslandSite({7, 2, 7});
    site.houseTargets = {Vec3(0, 1, 0)};
    // The case is held by reference, so the wind has to be asked within the same iteration.
    // Directions are compared exactly: a cast along anything but an unchanged candidate counts as
    // a miss.
    site.voxelSphereCast = [&c](Vec3, Vec3 dir, float, float) -> std::optional<float> {
      for (size_t i = 0; i < Wind::directions.size(); ++i) {
        if (Wind::directions[i] == dir && c.hits[i] >= 0) return c.hits[i];
      }
      return std::nullopt;
    };
    const auto wind = Make<Wind>();
    wind->SetSite(site);
    EXPECT_EQ(wind->GetBestWindDir(), c.dir);
  }
}

TEST_F(Winds, WithoutAVoxelSpaceTheAirStaysStill) {
  const auto wind = Make<Wind>();
  // An empty island reference gives the wind no voxel space. The routine must still run to its
  // end, with a single warning.
  auto entry = wind->OnIslandFirstEnter({});
  while (entry.Step()) {
  }
  EXPECT_EQ(TakeWarnings().size(), 1u);
  EXPECT_EQ(wind->GetWindLinear(Vec3(1, 2, 3)), Vec3(0));

  // Entered after another island, it shows its own still air, not the other's wind.
  const PropertyId windTex("_WindTex");
  // This second wind publishes its texture on entering, so that there is something for the still
  // wind to replace.
  const Ref<Wind> other = Settled(IslandSite({7, 2, 7}));
  other->OnIslandEnter({}).Finish();
  const Ref<Texture> before = ShaderGlobals().GetTexture(windTex);
  ASSERT_TRUE(before);
  wind->OnIslandEnter({}).Finish();
  const Ref<Texture> shown = ShaderGlobals().GetTexture(windTex);
  // Without this check a cleared global would also differ from the earlier texture and pass.
  ASSERT_TRUE(shown);
  EXPECT_NE(shown, before);
}

TEST_F(Winds, SamplesClampToTheGrid) {
  const auto wind = Settled(IslandSite({7, 2, 7}));
  // The sample point (100, 50, -100) lies outside the grid on each axis: x clamps to 6, y to 1 and
  // z to 0.
  const Vec3 corner = wind->VectorAt({6, 1, 0});
  EXPECT_EQ(wind->GetWindPoint(Vec3(100, 50, -100)), corner);
  EXPECT_LT(Distance(wind->GetWindDirectionLinear(Vec3(100, 50, -100)), corner), 1e-5f);
  // Adding windOffset turns a cell index into the position where that cell's own value is sampled,
  // so the linear sampler should return it with nothing blended in from the neighbours.
  const Vec3 cell = Vec3(2, 1, 4) + wind->windOffset;
  EXPECT_LT(Distance(wind->GetWindDirectionLinear(cell), wind->VectorAt({2, 1, 4})), 1e-5f);
}

TEST_F(Winds, SmokeRisesFromItsSourceInStillAirAndStaysInItsBox) {
  const auto smoke = Make<WindSmoke>();
  smoke->transform->SetPosition(Vec3(0.5f, 1, 0));
  // With no island there is no wind to follow, so what the trace shows is the smoke's own rise.
  auto trace = smoke->OnIslandFirstEnter({});
  int steps = 0;
  while (trace.Step()) ++steps;
  // Pins how many times the trace yields, and so over how many steps its work is spread.
  EXPECT_EQ(steps, 73);
  Bounds inner = smoke->PlumeBounds();
  // The shrunken box asks the nodes to keep a margin inside the plume's bounds, with 1e-4 allowed
  // for rounding.
  inner.Expand(-1);
  for (int ribbon = 0; ribbon < WindSmoke::kRibbons; ++ribbon) {
    // NodeAt is static, so it reads nodes that belong to no single WindSmoke. They have to be read
    // before another smoke is traced.
    EXPECT_EQ(WindSmoke::NodeAt(0, ribbon).pos, Vec3(0.5f, 1, 0));
    EXPECT_EQ(WindSmoke::NodeAt(0, ribbon).distance, 0);
    for (int step = 1; step < WindSmoke::kNodes; ++step) {
      const Vec3 p = WindSmoke::NodeAt(step, ribbon).pos;
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, inner.Min() - 1e-4f)));
      EXPECT_TRUE(glm::all(glm::lessThanEqual(p, inner.Max() + 1e-4f)));
    }
  }
  // In the first step the ribbons climb by different amounts: ribbon 0 rises 0.175, while ribbon 7
  // gets the full kRise * kStepScale.
  EXPECT_NEAR(WindSmoke::NodeAt(1, 0).pos.y - 1, 0.175f, 1e-5f) << "the first ribbon lifts off";
  EXPECT_NEAR(WindSmoke::NodeAt(1, 7).pos.y - 1, WindSmoke::kRise * WindSmoke::kStepScale, 1e-5f)
      << "the last ribbon rises straight";
}

TEST_F(Winds, SmokeAheadOfTheWindWaitsForTheAirToSettle) {
  const auto island = Make<Island>();
  const auto smoke = Make<WindSmoke>(island->transform);
  smoke->transform->SetPosition(Vec3(0.5f, 1, 0));
  const auto wind = Make<Wind>(island->transform);
  wind->SetSite(IslandSite({7, 2, 7}));
  island->wind = wind;

  // The island runs its hooks in hierarchy order: the house's smoke first.
  smoke->OnIslandFirstEnter(island).Finish();
  EXPECT_EQ(smoke->TotalDistance(), 0) << "nothing traced through unsettled air";
  // The smoke's own hook is not called again. Its distance can grow only because the wind's
  // settling sets off the trace that was put off.
  wind->OnIslandFirstEnter(island).Finish();
  EXPECT_TRUE(wind->Settled());
  EXPECT_GT(smoke->TotalDistance(), 0) << "traced once the wind settled";
}

TEST_F(Winds, TheIslandsPictureIsTakenFromTheTopOfItsWindOverItsVoxelSpace) {
  const auto island = Make<Island>();
  // The island, the wind grid and the voxel space differ in size, which tells the sources apart: a
  // height of 3 matches the wind alone (the others are 1 and 4), and 4.5 is half of 9, not of 4 or
  // 7.
  island->size = {4, 1, 4};
  const auto wind = Make<Wind>(island->transform);
  wind->SetSite(IslandSite({7, 3, 7}));
  island->wind = wind;
  island->vavuvOpace = Make<VavuvOpace>(island->transform);
  island->vavuvOpace->vavuvOize = {9, 4, 9};
  const auto picture = Make<TopdownCamera>(island->transform);
  wind->OnIslandFirstEnter(island).Finish();
  picture->OnIslandFirstEnter(island).Finish();
  ASSERT_TRUE(picture->cameraRef);
  EXPECT_FLOAT_EQ(picture->cameraRef->transform->LocalPosition().y, 3) << "the wind's height";
  EXPECT_FLOAT_EQ(picture->cameraRef->orthographicSize, 4.5f) << "half the voxel space's width";
  picture->OnIslandEnter(island).Finish();
  EXPECT_TRUE(ShaderGlobals().GetTexture("_TopdownTex"));
}

TEST_F(Winds, ParticlesTakeTheNearestPowersOfTwoAndTheirSpritesInTurn) {
  const auto texture = PixelTexture::Create(4, 4, kWhite);
  std::vector<Ref<Sprite>> sprites;
  for (int i = 0; i < 3; ++i) {
    // The sprites start 0, 1 and 2 pixels into a texture 4 wide, so their left edges are at u = 0,
    // 0.25 and 0.5.
    sprites.push_back(Sprite::Create(texture, {static_cast<float>(i), 0, 1, 2}, {0.5f, 0}, 1));
  }
  const auto object = SceneObject::Create("Snow");
  // The object stays inactive while the fields are filled in, because activation sizes the buffers
  // and builds the mesh from them.
  object->SetActive(false);
  const auto snow = object->AddComponent<WindParticleSystem>();
  snow->randomizeStart = false;
  snow->texSize = Vec2(100, 60);
  snow->sprites = sprites;
  object->SetActive(true);
  // 100 is 28 away from 128 but 36 from 64, and 60 is 4 away from 64.
  EXPECT_EQ(snow->Width(), 128);
  EXPECT_EQ(snow->Height(), 64);
  ASSERT_EQ(snow->Count(), 128 * 64);
  const auto& uv0 = snow->GetMesh()->Uvs(0);
  const auto& uv2 = snow->GetMesh()->Uvs(2);
  for (int i : {0, 1, 2, 3, 130}) {
    // Each particle owns four consecutive vertices, so particle i starts at vertex 4 * i. Particle
    // 130 takes sprite 130 % 3 = 1, at u = 0.25.
    EXPECT_FLOAT_EQ(uv0.at(static_cast<size_t>(i) * 4).x, static_cast<float>(i % 3) / 4) << i;
  }
  // 130 is one full row of 128 plus 2. The index picks the particle's fourth vertex, which must
  // carry the same texel address.
  EXPECT_EQ(uv2.at(130 * 4 + 3), Vec2(2.0f / 128, 1.0f / 64)) << "particle 130 is texel (2, 1)";
}

TEST_F(Winds, EffectsOnAnIslandDriftWithItsWind) {
  const auto island = Make<Island>();
  const auto wind = Make<Wind>(island->transform);
  wind->SetSite(IslandSite({11, 4, 11}));
  wind->windDir = {1, 0, 0.5f};
  wind->Setup().Finish();
  wind->ForceSimulate();
  island->wind = wind;

  const Vec3 at(-3.3f, 1.2f, 2.6f);
  ASSERT_GT(Length(wind->GetWindLinear(at)), 0.01f);
  // If both samplers agreed at this point, the loop below could not tell the two modes apart.
  ASSERT_NE(wind->GetWindLinear(at), wind->GetWindPoint(at));
  for (const auto mode : {WindParticle::SampleMode::Linear, WindParticle::SampleMode::Point}) {
    const auto effect = Make<WindParticle>(island->transform);
    effect->mode = mode;
    effect->multiplier = 0.5f;
    const auto haze = Make<ParticleSystem>(effect->transform);
    haze->Emit(1);
    Particle& particle = haze->Particles()[0];
    particle.position = at;
    // With no velocity of its own, the particle's movement in the frame comes from the wind alone.
    particle.velocity = Vec3(0);
    particle.lifetime = 100;
    RunFrames();
    const Vec3 blown =
        mode == WindParticle::SampleMode::Point ? wind->GetWindPoint(at) : wind->GetWindLinear(at);
    const Vec3 moved = haze->Particles()[0].position - at;
    // The shift expected in one frame is the wind at the starting point, times the frame's length,
    // times the multiplier of 0.5.
    EXPECT_LT(Length(moved - blown * kFrame * 0.5f), 1e-5f) << static_cast<int>(mode);
  }

  // Away from an island there is no wind to drift with.
  const auto alone = Make<WindParticle>();
  RunFrames();
  // Finding no island above it, the component switches itself off.
  EXPECT_FALSE(alone->IsEnabled());
}

// Runs the weather's drawn simulation on a grid of 4 by 4 particles, small enough to follow one
// particle through its texel.
class WindParticles : public test::DrawingTest {
 protected:
  /// A switched-off rain of four by four drops, falling at 3 a second in a still wind.
  static Ref<WindParticleSystem> MakeRain() {
    // This matrix is static and may hold what an earlier wind left, so it is reset to the identity
    // for each rain.
    Wind::staticWorld2Wind = Mat4(1);
    const auto object = SceneObject::Create("Rain");
    object->SetActive(false);
    const auto rain = object->AddComponent<WindParticleSystem>();
    rain->randomizeStart = false;
    rain->texSize = Vec2(4, 4);
    rain->amount = 1;
    // A material of its own keeps the fall speed and flutter set by a test out of the shared one.
    const auto move = Material::Create(Material::Shared("rain_snow_move")->shader);
    move->SetFloat(PropertyId("_FallSpeed"), 3);
    rain->srcMoveMaterial = move;
    rain->alphaBlit = Material::Shared("alpha_blit")->shader;
    return rain;
  }
};

TEST_F(WindParticles, RainFallsThroughTheFloorAndComesBackFromTheTop) {
  ShaderGlobals().SetVector(PropertyId("_WindDir"), Vec4(0));
  // With identity matrices, positions in the texture equal world positions. Together with no wind
  // and no flutter, this leaves the fall as the only movement.
  ShaderGlobals().SetMatrix(PropertyId("_Tex2World"), Mat4(1));
  ShaderGlobals().SetMatrix(PropertyId("_World2Tex"), Mat4(1));
  const Ref<WindParticleSystem> rain = MakeRain();
  rain->srcMoveMaterial->SetFloat(PropertyId("_Flutter"), 0);
  const Ref<SceneObject> object = rain->sceneObject;
  object->SetActive(true);
  ASSERT_EQ(rain->Count(), 16);

  // The spawned particle lands in texel (0, 0), the one read below. Its height is in the green
  // channel: 0.5 - 3 * 0.1 = 0.2, or about 51 of 255. The tolerance covers the rounding to 8 bits.
  rain->SpawnParticle(Vec3(0.5f, 0.5f, 0.5f));
  rain->Redraw(0.1f);
  // Each step reads the newer buffer and writes the other, which is then the newer.
  const Color32 first = rain->SrcRenderTexture()->Read().At(0, 0);
  EXPECT_NEAR(first.g / 255.0f, 0.2f, 0.02f) << "fell 0.3";
  EXPECT_EQ(first.a, 255) << "shown: all of it falls";
  rain->Redraw(0.1f);
  const Color32 wrapped = rain->SrcRenderTexture()->Read().At(0, 0);
  // A second fall of 0.3 from 0.2 gives -0.1, which wraps to 0.9.
  EXPECT_NEAR(wrapped.g / 255.0f, 0.9f, 0.02f) << "came back in at the top";
}

TEST_F(WindParticles, HiddenWeatherSkipsItsStepsButNotItsDrawsAndWarmsUpWhenShown) {
  const Ref<WindParticleSystem> rain = MakeRain();
  const Ref<SceneObject> object = rain->sceneObject;
  object->SetActive(true);
  rain->SpawnParticle(Vec3(0.5f, 0.5f, 0.5f));
  rain->Redraw(0.1f);
  // After a step Dst is the older buffer. It is kept to compare with Src once the hidden step has
  // run.
  const Image older = rain->DstRenderTexture()->Read();

  object->SetActive(false);
  Random::Seed(7);
  rain->Redraw(0.1f);
  const Random::State hidden = Random::GetState();
  Random::Seed(7);
  // A hidden step still takes its four values, so whatever draws from the stream next gets the
  // same numbers whether or not the weather is seen.
  for (int i = 0; i < 4; ++i) Random::Value();
  EXPECT_EQ(hidden, Random::GetState()) << "the same four draws as a step that is seen";
  // The buffers trade places even though nothing is drawn: Src is now the former Dst, with its
  // picture unchanged.
  EXPECT_EQ(rain->SrcRenderTexture()->Read(), older) << "no step was drawn";
  EXPECT_FLOAT_EQ(rain->SimulatedTime(), 0.2f);

  object->SetActive(true);
  rain->Redraw(0.1f);
  // The clock stood at 0.2 after the hidden step, which counts as time. The step after showing
  // adds 0.1, and the rest is the warm-up.
  EXPECT_FLOAT_EQ(rain->SimulatedTime(), 0.3f + 2 * WindParticleSystem::kWarmupIterations *
                                                    rain->timeStep *
                                                    WindParticleSystem::kWarmupTimeScale)
      << "shown again, it has been falling a while";
}

TEST_F(WindParticles, WithNothingFallingTheWarmUpWaitsForTheFirstStepSeen) {
  ShaderGlobals().SetVector(PropertyId("_WindDir"), Vec4(0));
  // Each starts from its own points, drawn from the stream as it is set up.
  const auto setUp = [](float amount) {
    const Ref<WindParticleSystem> rain = MakeRain();
    rain->randomizeStart = true;
    rain->amount = amount;
    Random::Seed(3);
    rain->sceneObject->SetActive(true);
    return rain;
  };
  const Ref<WindParticleSystem> falling = setUp(1);
  const Random::State afterFalling = Random::GetState();
  const float warmUp = falling->SimulatedTime();
  EXPECT_GT(warmUp, 0) << "what falls from the start has been falling a while";
  const Ref<WindParticleSystem> waiting = setUp(0);
  EXPECT_EQ(Random::GetState(), afterFalling) << "the same starting points";
  EXPECT_FLOAT_EQ(waiting->SimulatedTime(), 0) << "nothing falls: the warm-up waits";

  waiting->amount = 1;
  for (const Ref<WindParticleSystem>& rain : {falling, waiting}) {
    // Both steps begin at the same place in the stream, though only the waiting rain also warms up
    // during its Redraw. The warm-up must not disturb what the step itself draws, or the pictures
    // would differ.
    Random::Seed(5);
    rain->Redraw(0.1f);
  }
  EXPECT_FLOAT_EQ(waiting->SimulatedTime(), falling->SimulatedTime());
  EXPECT_FLOAT_EQ(waiting->SimulatedTime(), warmUp + 0.1f);
  EXPECT_EQ(waiting->SrcRenderTexture()->Read(), falling->SrcRenderTexture()->Read())
      << "the same warm-up, and the same step after it";
}

/// A burning house's smoke, drawn against white from the side, on a plume that climbs straight
/// up half a unit a step, as the first steps from a roof in the open do.
class SmokeLook : public test::DrawingTest {
 protected:
  /// A camera that sees from a tenth of a unit below the source to `height` above it, against
  /// `sky`.
  void LookUpFrom(float height, Color sky) {
    // The view is height + 0.1 tall and centred on (height - 0.1) / 2. For a height of 1.1 the
    // half-size is 0.6 and the centre 0.5, so it spans -0.1 to 1.1.
    const Ref<Camera> camera = AddCamera();
    camera->backgroundColor = sky;
    background = Color32(sky);
    camera->orthographicSize = (height + 0.1f) / 2;
    camera->transform->SetPosition({0, (height - 0.1f) / 2, -10});
  }

  /// The longest run of clear rows in the middle of the screen, from the source's row up.
  int WidestGap(float height) const {
    const Image seen = Graphics::CaptureScreen();
    // The source is 0.1 above the view's foot: a twelfth of the way up for a height of 1.1, a
    // sixth for 0.5.
    const int source = static_cast<int>(kScreenSide * 0.1f / (height + 0.1f));
    int gap = 0, widest = 0;
    for (int y = source; y < kScreenSide; ++y) {
      bool smoky = false;
      // A row counts as smoky if one of its seven middle pixels differs from the background by
      // more than 30, summed over the three channels. Fainter traces count as clear.
      for (int x = kScreenSide / 2 - 3; x <= kScreenSide / 2 + 3; ++x) {
        const Color32 c = seen.At(x, y);
        smoky |= std::abs(c.r - background.r) + std::abs(c.g - background.g) +
                     std::abs(c.b - background.b) >
                 30;
      }
      gap = smoky ? 0 : gap + 1;
      widest = std::max(widest, gap);
    }
    return widest;
  }

  Color32 background;
};

// The column starts at the flames: going up from the roof, no stretch of open sky opens between
// the first puffs, whenever it is looked at.
TEST_F(SmokeLook, RisesAsOneColumnFromTheRoof) {
  LookUpFrom(1.1f, kWhite);
  const auto smoke = Make<WindSmoke>();
  for (auto trace = smoke->OnIslandFirstEnter({}); trace.Step();) {
  }
  for (auto enter = smoke->OnIslandEnter({}); enter.Step();) {
  }
  const Ref<MeshRenderer> renderer = smoke->GetComponent<MeshRenderer>();
  renderer->SetMaterial(Material::Shared("smoke"));
  std::vector<Color32> nodes;
  for (int ribbon = 0; ribbon < WindSmoke::kRibbons; ++ribbon) {
    for (int node = 0; node < WindSmoke::kNodes; ++node) {
      // Positions are stored as fractions of the box set below. Green climbs from 0 to 255 over
      // seven steps, which over a height of 3.5 is 0.5 a step, and 128 puts x and z almost at the
      // middle of -1 to 1.
      nodes.push_back(Color32(128, static_cast<uint8_t>(node * 255 / 7), 128, 255));
    }
  }
  // One row holds one ribbon, with its nodes along x, matching the order in which the loops fill
  // the list.
  const Ref<PixelTexture> plume = PixelTexture::Create(WindSmoke::kNodes, WindSmoke::kRibbons);
  plume->filter = TextureFilter::Bilinear;
  plume->SetPixels(nodes);
  // These properties are set after both hooks have run, so that the handmade plume is drawn and
  // not the traced one.
  renderer->properties.SetTexture("_PosTex", plume);
  renderer->properties.SetVector("_Bounds_Min", Vec4(-1, 0, -1, 0));
  renderer->properties.SetVector("_Bounds_Max", Vec4(1, 3.5f, 1, 0));
  smoke->SetMaterialProperty(PropertyId("_Fire"), 1);
  for (int look = 0; look < 10; ++look) {
    RunFor(0.37f);
    // A sixteenth of this 1.2-unit view is 0.075 units of clear sky at most. The ten looks are
    // spread over 3.7 seconds, to catch the puffs at different stages.
    EXPECT_LT(WidestGap(1.1f), kScreenSide / 16) << "at look " << look;
  }
}

// A standing house's hearth smoke rises from the chimney as one wisp, however long it has
// been breathing: its puffs never bunch into balls with clear air between.
TEST_F(SmokeLook, AChimneyBreathesOneWispThatNeverBunches) {
  LookUpFrom(0.5f, kBlack);
  const Ref<SceneObject> chimney = SceneObject::Create("Chimney");
  chimney->AddComponent<MeshFilter>()->mesh = Assets::Get<Mesh>("Houses/ChimneySmoke");
  chimney->AddComponent<MeshRenderer>()->SetMaterial(Assets::Get<Material>("ChimneySmoke"));
  for (int look = 0; look < 12; ++look) {
    // Twelve looks cover about 35 seconds, long enough for a slow drift of the puffs into bunches
    // to show.
    RunFor(2.9f);
    EXPECT_LT(WidestGap(0.5f), kScreenSide / 10) << "at look " << look;
  }
}

}  // namespace
}  // namespace skerwind
