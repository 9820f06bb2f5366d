/*
 * Drops, throws and sweeps small bodies in a world that runs at the fixed physics step, then
 * checks where they end up and which contacts were reported. Tests build their scene with
 * MakeGround and MakeBall, let time go by with Pass, and read the Bumps component that MakeBall
 * puts beside each body. Expected numbers come from plain mechanics, such as free fall or decay
 * under drag, with tolerances for the stepping.
 */
#include "engine/physics/rigid_body.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/gfx/mesh.h"
#include "engine/math/random.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "support/engine_test.h"

namespace engine {
namespace {

// The ground lies at y 0, so this is also the height of a resting ball's centre.
constexpr float kRadius = 0.12f;

// Entered collisions are copied whole because tests look at their normal, point and velocity
// later; stays are only counted.
class Bumps : public Component, public ICollisionListener {
 public:
  void OnCollisionEnter(const Collision& collision) override {
    entered.push_back(collision);
    // Switches the object off from inside its own contact callback, while the physics step is
    // still under way.
    if (vanishes) sceneObject->SetActive(false);
  }
  void OnCollisionStay(const Collision&) override { ++stays; }

  std::vector<Collision> entered;
  int stays = 0;
  bool vanishes = false;
};

// Two triangles share the diagonal from corner 0 to corner 2 and make a 40 by 40 square at y 0.
// Their corners are ordered so that the cross product of the first two edges points up: (0, 0, 40)
// x (40, 0, 40) gives (0, 1600, 0).
Ref<MeshCollider> MakeGround() {
  const Ref<Mesh> mesh = CreateAsset<Mesh>();
  mesh->SetVertices(std::vector<Vec3>{{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}});
  mesh->SetTriangles(std::vector{0, 1, 2, 0, 2, 3});
  const Ref<MeshCollider> ground = SceneObject::Create("Ground")->AddComponent<MeshCollider>();
  ground->SetSharedMesh(mesh);
  ground->sceneObject->layer = Layers::Index("Modules");
  return ground;
}

// The ball's layer, "Debris", meets the ground's "Modules" but not "EnBodies", and the layer test
// depends on that.
Ref<RigidBody> MakeBall(Vec3 position, Vec3 velocity = kZero) {
  const Ref<SceneObject> ball = SceneObject::Create("Ball");
  ball->layer = Layers::Index("Debris");
  ball->transform->SetPosition(position);
  ball->AddComponent<SphereCollider>()->SetRadius(kRadius);
  ball->AddComponent<Bumps>();
  const Ref<RigidBody> body = ball->AddComponent<RigidBody>();
  body->velocity = velocity;
  return body;
}

class RigidBodies : public test::EngineTest {
 protected:
  // Each frame lasts exactly one fixed step. Rounding matters because the float quotient may fall
  // just short of a whole number, and truncating it would lose a step.
  static void Pass(float seconds) {
    RunFrames(RoundToInt(seconds / Time::kFixedStep), Time::kFixedStep);
  }
};

TEST_F(RigidBodies, FallRestSleepAndWakeWhenTheGroundGoes) {
  const Ref<MeshCollider> ground = MakeGround();
  const Ref<RigidBody> ball = MakeBall({1, 1, 3});
  Pass(0.3f);
  // Still in the air: falling the 0.88 from height 1 to contact takes about 0.42 s. The speed
  // expected here is 2.94.
  EXPECT_NEAR(ball->velocity.y, -9.81f * 0.3f, 0.25);
  Pass(2);
  const Ref<Bumps> bumps = ball->GetComponent<Bumps>();
  // A single entry means that the ball did not bounce clear and land again.
  EXPECT_EQ(bumps->entered.size(), 1);
  EXPECT_GT(bumps->stays, 5);
  EXPECT_NEAR(ball->transform->Position().y, kRadius, 0.01);
  EXPECT_TRUE(ball->IsSleeping());
  EXPECT_EQ(ball->velocity, kZero);
  // Nothing touches the sleeping ball itself, so losing its support has to wake it. Half a second
  // of free fall covers about 1.23, which takes it from 0.12 to about -1.1.
  ground->SetEnabled(false);
  Pass(0.5f);
  EXPECT_LT(ball->Position().y, -0.5f);
}

TEST_F(RigidBodies, ReportTheWholeImpactAndNeverTunnel) {
  const Ref<MeshCollider> ground = MakeGround();
  for (const float speed : {3.0f, 13.0f, 60.0f}) {
    // Nine start heights shift the moment of impact within a step, so that a hit does not depend
    // on a lucky alignment. The longest way at the lowest speed, 1.176 at 3 per second, takes 0.39
    // s and fits into the 0.6 s below.
    for (float height = 1; height < 1.3f; height += 0.037f) {
      SCOPED_TRACE(fmt::format("{} from {}", speed, height));
      const Ref<RigidBody> ball = MakeBall({1, height, 3}, {0, -speed, 0});
      // Without gravity the ball arrives at the speed it was given, which the check of the
      // relative velocity needs.
      ball->useGravity = false;
      Pass(0.6f);
      const Collision hit = ball->GetComponent<Bumps>()->entered.at(0);
      EXPECT_EQ(hit.collider, ground);
      // The collision must carry the velocity from before the impact was resolved. The normal
      // points up and the ball moves down, hence the minus sign.
      EXPECT_NEAR(Dot(hit.normal, -hit.relativeVelocity), speed, speed * 0.05);
      EXPECT_NEAR(Distance(hit.point, Vec3(1, 0, 3)), 0, 0.01);
      EXPECT_GT(ball->Position().y, 0.1f);
      DestroyNow(ball->sceneObject);
    }
  }
}

TEST_F(RigidBodies, MeetOnlyTheLayersThatTheirsCollidesWith) {
  const Ref<MeshCollider> ground = MakeGround();
  const Ref<BoxCollider> unit = SceneObject::Create("Unit")->AddComponent<BoxCollider>();
  // The box stands around the origin with its top at y 0.5, right under the ball. Were the layers
  // to meet, the sweep would stop after 2 - 0.5 - 0.12 = 1.38 instead of 1.88, and the ball would
  // come to rest on the box.
  unit->sceneObject->layer = Layers::Index("EnBodies");
  const Ref<RigidBody> ball = MakeBall({0, 2, 0});
  const RaycastHit below = ball->SweepTest(kDown, 10);
  EXPECT_EQ(below.collider, ground);
  EXPECT_FLOAT_EQ(below.distance, 2 - kRadius);
  Pass(1.5f);
  EXPECT_NEAR(ball->Position().y, kRadius, 0.01);
}

TEST_F(RigidBodies, ABallLeaningOnABoxMeetsItAtOnceWhenMovingIntoIt) {
  const Ref<BoxCollider> wall = SceneObject::Create("Wall")->AddComponent<BoxCollider>();
  wall->sceneObject->layer = Layers::Index("Modules");
  wall->transform->SetPosition({1, 0, 0});  // its face at x 0.5
  // With a radius of 0.12 the ball touches the face at x 0.38, and at 0.45 it is sunk by 0.07. At
  // 0.9 its centre is 0.4 behind that face and 0.5 from the faces above, below and beside it, so
  // the way out is still to the left.
  const struct {
    Vec3 at, direction;
    bool meets;
    Vec3 normal;
    const char* why;
  } cases[] = {
      {{0.5f - kRadius, 0, 0}, kRight, true, kLeft, "touching, moving in"},
      {{0.45f, 0, 0}, kRight, true, kLeft, "sunk a little, moving in"},
      {{0.45f, 0, 0}, Normalized(Vec3(1, 0, 1)), true, kLeft, "sunk, moving in at a slant"},
      {{0.45f, 0, 0}, kForward, false, kZero, "sunk, moving along it"},
      {{0.45f, 0, 0}, kLeft, false, kZero, "sunk, moving away"},
      {{0.9f, 0, 0}, kRight, true, kLeft, "centre inside, out through the nearest face"},
  };
  const Ref<RigidBody> ball = MakeBall(kZero);
  ball->SetKinematic(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ball->transform->SetPosition(c.at);
    // No frame runs between the move and the sweep, so the sweep has to start from the transform's
    // new position.
    const RaycastHit hit = ball->SweepTest(c.direction, 1);
    // A hit further along the way counts as not meeting, just as no hit does.
    EXPECT_EQ(static_cast<bool>(hit) && hit.distance == 0, c.meets);
    if (c.meets) {
      EXPECT_EQ(hit.collider, wall);
      EXPECT_NEAR(Distance(hit.normal, c.normal), 0, 1e-5f);
      EXPECT_NEAR(hit.point.x, 0.5f, 1e-5f);
    }
  }
  // Clear of it, the sweep meets it where the ball would touch it.
  ball->transform->SetPosition({-1, 0, 0});
  EXPECT_NEAR(ball->SweepTest(kRight, 5).distance, 1.5f - kRadius, 1e-5f);
}

TEST_F(RigidBodies, WhileKinematicGlideWhereTheyArePutAndKeepAVelocityForTheirRelease) {
  struct Mover : Component {
    // Moves one unit in each fixed step, on from wherever the body is by then.
    void FixedUpdate() override { body->MovePosition(body->Position() + kRight); }
    Ref<RigidBody> body;
  };
  const Ref<RigidBody> arrow = MakeBall(kZero, kUp);
  arrow->SetKinematic(true);
  // Turning kinematic drops the upward velocity that the ball was made with.
  EXPECT_EQ(arrow->velocity, kZero);
  arrow->interpolate = true;
  const Ref<Mover> mover = arrow->AddComponent<Mover>();
  mover->body = arrow;
  Pass(0.1f);
  for (int frame = 0; frame < 9; ++frame) {
    const Vec3 before = arrow->transform->Position();
    // Four frames share one fixed step, so the body moves in one of them only; interpolation has
    // to spread that unit into quarters. Nine frames cross more than one step boundary.
    World::RunFrame(Time::kFixedStep / 4);
    EXPECT_NEAR(Distance(arrow->transform->Position(), before + kRight / 4.0f), 0, 1e-3);
  }
  mover->SetEnabled(false);
  arrow->transform->SetPosition({0, 10, 0});
  // Set while still kinematic, these must lie ready until the release and then take effect.
  arrow->velocity = {0, 0, 5};
  arrow->angularVelocity = {1000, 0, 0};
  arrow->drag = 1;
  arrow->SetKinematic(false);
  Pass(1);
  EXPECT_NEAR(arrow->Position().x, 0, 1e-4);
  // Drag of 1 over one second leaves 1/e of the speed, about 1.84 of 5. The spin of 1000 is cut to
  // the body's maximum, and x stays at 0 because the earlier glide leaves no velocity behind.
  EXPECT_NEAR(arrow->velocity.z, 5 / std::numbers::e, 0.1);
  EXPECT_NEAR(arrow->angularVelocity.x, arrow->maxAngularSpeed, 0.5);
}

TEST_F(RigidBodies, MayBePutAwayByTheirOwnContactAndUsedAgain) {
  MakeGround();
  const Ref<RigidBody> ball = MakeBall({1, 0.3f, 3});
  const Ref<Bumps> bumps = ball->GetComponent<Bumps>();
  bumps->vanishes = true;
  for (size_t flight = 1; flight <= 2; ++flight) {
    // The ball is lifted before it is switched on again, so the second flight starts clear of the
    // ground and must report a new entry. Once switched off in that entry, it gets no stay.
    ball->transform->SetPosition({1, 0.3f, 3});
    ball->sceneObject->SetActive(true);
    Pass(1);
    EXPECT_EQ(bumps->entered.size(), flight);
    EXPECT_EQ(bumps->stays, 0);
  }
}

TEST_F(RigidBodies, TumbleTheSameWayInEveryRun) {
  const auto tumble = [] {
    // Both runs start from an empty world and the same seed, since the places are compared for
    // exact equality.
    World::Reset();
    MakeGround();
    RandomGenerator random(4);
    std::vector<Ref<RigidBody>> bodies;
    for (int i = 0; i < 12; ++i) {
      const Ref<RigidBody> body = MakeBall({i * 0.1f, 1, 0}, random.OnUnitSphere() * 9.0f);
      // This has to come before the box is added: at this point the sphere is the only collider
      // that the lookup can find.
      body->GetComponent<Collider>()->SetEnabled(false);
      body->AddComponent<BoxCollider>()->SetSize({0.02f, 0.02f, 0.3f});
      body->angularVelocity = random.OnUnitSphere() * 1000.0f;
      body->drag = 1;
      bodies.push_back(body);
    }
    Pass(3);
    std::vector<Vec3> places;
    for (const Ref<RigidBody>& body : bodies) {
      EXPECT_LT(Length(body->velocity), 0.25f);
      places.push_back(body->Position());
    }
    return places;
  };
  const std::vector<Vec3> first = tumble();
  EXPECT_EQ(first, tumble());
  // A stick is 0.02 thick, so its centre lies at 0.01; one standing on end would have it at 0.15.
  for (const Vec3& place : first) EXPECT_NEAR(place.y, 0.01f, 0.02) << "sticks end up lying flat";
}

}  // namespace
}  // namespace engine
