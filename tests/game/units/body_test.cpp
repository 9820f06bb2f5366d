#include <gmock/gmock.h>

#include "engine/audio/sound_library.h"
#include "engine/core/transform.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "game/input/level/click_passer.h"
#include "game/render/effects/dust_particles.h"
#include "game/render/units/sprite_animator.h"
#include "game/units/body.h"
#include "game/units/combat_audio.h"
#include "game/world/audio/audio_event_buffer.h"
#include "support/posted_sounds.h"
#include "unit_fixtures.h"

namespace skerwind::test {
namespace {

/// Takes the clicks that a squad's soldiers pass on.
class ClickCatcher : public Component, public IPassedClick {
 public:
  REFLECT(ClickCatcher, Component);

  void OnPassedClick(Ref<ClickPasser>, const PointerEvent&, const RaycastHit& hit) override {
    clicks.push_back(hit.point);
  }

  std::vector<Vec3> clicks;
};
DECLARE(ClickCatcher) {}

class BodyTest : public UnitTest {
 protected:
  void SetUp() override { MakeField(); }

  Ref<Agent> One(Vec3 at) { return MakeSquad(vikings, "Sword", 1, at)->agents.front(); }

  /// Runs until the body has taken a step and stands again.
  static void UntilStanding(const Ref<Agent>& agent) {
    for (int i = 0; i < 120 && !(agent->body->standing->IsActive() && !agent->body->Moving()); ++i)
      RunFrames();
  }

  /// Moves the agent at once, as a shove would, and runs frames until its body steps.
  static void Shift(const Ref<Agent>& agent, Vec3 offset) {
    agent->navPos.SetPos(agent->navPos.Pos() + offset);
    for (int i = 0; i < 10 && !agent->body->Moving(); ++i) RunFrames();
  }

  static Vec3 ShadowUp(const Ref<Agent>& agent) {
    return agent->shadow->transform->Rotation() * Vec3(0, 0, 1);
  }
};

TEST_F(BodyTest, AStepTakesLongerWhenLongAndShorterWhenFast) {
  const struct {
    float maxSpeed;
    float seconds;
    Vec3 at;
  } cases[] = {{2, 0.24f, {2, 0, 1}}, {0, 0.3f, {5, 0, 3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxSpeed);
    const Ref<Agent> raider = One(c.at);
    UntilStanding(raider);
    raider->maxSpeed = c.maxSpeed;
    Shift(raider, {1, 0, 0});
    ASSERT_TRUE(raider->body->Moving());
    EXPECT_NEAR(raider->body->stepTime, c.seconds, 1e-4f);
    // It arrives where its agent is, and stands still there.
    UntilStanding(raider);
    EXPECT_FALSE(raider->body->Moving());
    EXPECT_EQ(raider->body->WalkDelta(), Vec3(0));
    EXPECT_NEAR(Length(raider->transform->LocalPosition() - raider->navPos.Pos()), 0, 1e-4f);
  }
}

// Every step sounds; only a long one on the island kicks up dust.
TEST_F(BodyTest, EveryStepSoundsAndOnlyALongOneRaisesDust) {
  ::test::PostedSounds posted;
  const Ref<AudioEventBuffer> footsteps =
      SceneObject::Create("Footsteps")->AddComponent<AudioEventBuffer>();
  footsteps->OnAwake({});
  footsteps->OnSetupRoutine({}).Finish();
  CombatAudio::SetBuffers({}, footsteps);
  const Ref<DustParticles> dust = SceneObject::Create("Dust")->AddComponent<DustParticles>();
  dust->OnAwake({});
  const Ref<Agent> raider = One({2, 0, 2});
  SoundLibrary::Define({.name = raider->body->baseMoveSoundRef});
  UntilStanding(raider);
  posted.Take();
  const struct {
    float length;
    int puffs;
  } steps[] = {{0.15f, 0}, {0.8f, 1}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.length);
    const int before = dust->Index();
    Shift(raider, {step.length, 0, 0});
    UntilStanding(raider);
    RunFrames();
    EXPECT_THAT(posted.Take(), testing::Contains(raider->body->baseMoveSoundRef));
    EXPECT_EQ(dust->Index() - before, step.puffs);
  }
  CombatAudio::SetBuffers({}, {});
}

TEST_F(BodyTest, TheShadowLiesOnTheGround) {
  const Ref<Agent> raider = One({2, 0, 2});
  UntilStanding(raider);
  EXPECT_NEAR(Length(ShadowUp(raider) - Vec3(0, 1, 0)), 0, 1e-4f);
}

TEST_F(BodyTest, ClicksGoToTheSquadAndACarriedMeshTakesTheUnitsColour) {
  const Ref<Agent> raider = One({2, 0, 2});
  RunFrames();
  // A squad without a receiver takes no click, nor does a unit without a squad.
  raider->body->OnPassedClick({}, PointerEvent{}, RaycastHit{});
  const Ref<ClickCatcher> catcher = raider->squad->sceneObject->AddComponent<ClickCatcher>();
  raider->squad->passedClicker = catcher;
  RaycastHit hit;
  hit.point = Vec3(1, 2, 3);
  raider->body->OnPassedClick({}, PointerEvent{}, hit);
  EXPECT_THAT(catcher->clicks, testing::ElementsAre(Vec3(1, 2, 3)));
  const Ref<Squad> squad = raider->squad;
  raider->squad = {};
  raider->body->OnPassedClick({}, PointerEvent{}, hit);
  EXPECT_EQ(catcher->clicks.size(), 1u);
  raider->squad = squad;

  // A carried mesh takes the colour of the part sheet 32 texels in and 24 up from the part.
  const Ref<PixelTexture> sheet = PixelTexture::Create(256, 256, Color32(10, 10, 10));
  sheet->SetPixel(64 + 32, 128 + 24, Color32(200, 40, 20));
  raider->spriteAnimator->SetSprite2(Sprite::Create(sheet, Rect(64, 128, 64, 64)));
  const Ref<SceneObject> cap = SceneObject::Create("Cap", raider->transform);
  const Ref<MeshFilter> filter = cap->AddComponent<MeshFilter>();
  filter->mesh = CreateAsset<Mesh>();
  filter->mesh->SetVertices(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  const Ref<Mesh> shared = filter->mesh;
  const Ref<BodyColoredMesh> colored = cap->AddComponent<BodyColoredMesh>();
  static_cast<IAgentSetup&>(*colored).Setup(raider);
  colored->UpdateVisuals();
  EXPECT_NE(filter->mesh, shared) << "the shared mesh is left alone";
  EXPECT_THAT(filter->mesh->Colors(), testing::Each(Color32(200, 40, 20)));
  const Ref<Mesh> copy = filter->mesh;
  colored->UpdateVisuals();
  RunFrames();
  EXPECT_FALSE(copy) << "the earlier copy is freed";
  Destroy(shared);
}

class SlopeTest : public BodyTest {
 protected:
  void SetUp() override { MakeField(8, 4, 0.5f); }
};

// On a slope of 1 in 2 the shadow tilts by half the ground's angle, and follows the unit's steps.
TEST_F(SlopeTest, TheShadowTiltsByHalfTheSlope) {
  const Ref<Agent> raider = One({2, 0, 2});
  UntilStanding(raider);
  const Vec3 normal = Normalized(Vec3(-0.5f, 1, 0));
  const Vec3 half = Normalized(normal + Vec3(0, 1, 0));
  EXPECT_NEAR(Length(ShadowUp(raider) - half), 0, 1e-3f);
  Shift(raider, {1, 0, 0});
  UntilStanding(raider);
  EXPECT_NEAR(Length(ShadowUp(raider) - half), 0, 1e-3f);
}

class DeckTest : public BodyTest {
 protected:
  void SetUp() override { MakeField(8, 4, 0, false); }
};

// A rocking deck tilts its crew's shadows with it, but never the men.
TEST_F(DeckTest, TheCrewStandsUprightOnARockingDeck) {
  const Ref<Agent> raider = One({2, 0, 2});
  UntilStanding(raider);
  Shift(raider, {0.5f, 0, 0});
  UntilStanding(raider);
  ASSERT_EQ(raider->transform->Parent(), mesh->transform);
  mesh->transform->SetRotation(AngleAxis(12, Vec3(0, 0, 1)));
  RunFrames(2);
  EXPECT_NEAR(Length(raider->transform->Up() - Vec3(0, 1, 0)), 0, 1e-4f);
  const Vec3 deckUp = mesh->transform->Rotation() * Vec3(0, 1, 0);
  EXPECT_NEAR(Length(ShadowUp(raider) - deckUp), 0, 1e-3f);
  mesh->transform->SetRotation(Quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace skerwind::test
