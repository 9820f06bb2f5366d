/*
 * Checks casts and overlap tests against box, sphere, capsule and mesh colliders in a live world,
 * then sweeps and bounds on bare shapes. Place and EveryKind set the scene; a test then moves,
 * switches or destroys colliders and asks Physics at once, with no frame run between, so the
 * queries must notice changes themselves. Answers are held to distances worked by hand or to a
 * second route: remembered against fresh, yes-or-no against nearest hit, short way against
 * general. The random tests count their hits, so that they cannot pass by missing throughout.
 */
#include <cstring>

#include "engine/gfx/mesh.h"
#include "engine/math/random.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/remembered_raycast.h"
#include "engine/physics/solid_queries.h"
#include "support/engine_test.h"

namespace engine {
namespace {

constexpr LayerMask kAll = LayerMask::All();

// Puts a new T on an object of its own and returns the component, through which a test reaches the
// object's transform and layer again.
template <class T>
Ref<T> Place(Vec3 position, Ref<Transform> parent = {}) {
  const Ref<SceneObject> object = SceneObject::Create("Shape", parent);
  object->transform->SetPosition(position);
  return object->AddComponent<T>();
}

Ref<Mesh> UnitCube() {
  std::vector<Vec3> corners;
  // The bits of i pick the side on x, y and z: 5 is 101 in binary, so corner 5 is (0.5, -0.5,
  // 0.5).
  for (int i = 0; i < 8; ++i) corners.push_back(Vec3(i & 1, i >> 1 & 1, i >> 2) - 0.5f);
  const Ref<Mesh> mesh = CreateAsset<Mesh>();
  mesh->SetVertices(corners);
  // Two triangles a face, each wound so that Cross(b - a, c - a) points outwards: 0, 2, 3 faces
  // -z. Keep to this when changing them, so that the whole cube agrees on its outside.
  mesh->SetTriangles(std::vector{0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 4, 6, 0, 6, 2,
                                 1, 3, 7, 1, 7, 5, 2, 6, 7, 2, 7, 3, 0, 1, 5, 0, 5, 4});
  return mesh;
}

/// One of each, all a unit high and centred on the origin, and all switched off.
std::vector<Ref<Collider>> EveryKind() {
  const Ref<CapsuleCollider> capsule = Place<CapsuleCollider>(kZero);
  capsule->SetRadius(0.2f);
  capsule->SetHeight(1);
  const Ref<MeshCollider> mesh = Place<MeshCollider>(kZero);
  mesh->SetSharedMesh(UnitCube());
  std::vector<Ref<Collider>> all = {Place<BoxCollider>(kZero), Place<SphereCollider>(kZero),
                                    capsule, mesh};
  // They all lie in one place, so a test switches on one at a time, or its casts would meet the
  // others.
  for (const Ref<Collider>& collider : all) collider->SetEnabled(false);
  return all;
}

using Casts = test::EngineTest;

TEST_F(Casts, StopAtTheSurfaceOfEveryKindAndIgnoreWhatTheyStartIn) {
  const Ray down({0, 5, 0}, kDown);
  for (const Ref<Collider>& collider : EveryKind()) {
    SCOPED_TRACE(collider->GetClass().name);
    // Doubled, each shape has its top at y = 1, 4 below the ray's start. The negative x mirrors it
    // as well, which reverses the winding of a mesh's triangles, and the answers must not change.
    collider->transform->SetLocalScale({-2, 2, 2});
    EXPECT_FLOAT_EQ(collider->Raycast(down, 10).distance, 4) << "asked alone, while switched off";
    collider->SetEnabled(true);
    const std::pair<RaycastHit, float> hits[] = {
        {Physics::Raycast(down, kInfinity, kAll), 4},
        {Physics::SphereCast(down, 0.25f, 10, kAll), 3.75f},
        {Physics::BoxCast(down, {0.2f, 0, 0.2f}, 10, kAll), 4}};
    for (const auto& [hit, distance] : hits) {
      EXPECT_EQ(hit.collider, collider);
      EXPECT_NEAR(hit.distance, distance, 1e-3);
      EXPECT_NEAR(Distance(hit.point, kUp), 0, 1e-3);
      EXPECT_NEAR(Distance(hit.normal, kUp), 0, 1e-3);
    }
    EXPECT_FALSE(Physics::Raycast(down, 3.99f, kAll));
    EXPECT_FALSE(Physics::Raycast({down.origin, kZero}, 10, kAll));
    EXPECT_FALSE(Physics::Raycast({{0, 0.9f, 0}, kDown}, 10, kAll));
    // The sphere's lowest point, 1.1 - 0.15 = 0.95, is already below the top, so this cast starts
    // in touch and must pass over the shape.
    EXPECT_FALSE(Physics::SphereCast({{0, 1.1f, 0}, kDown}, 0.15f, 10, kAll));
    // A mesh is only its surface, so a point at its middle touches nothing; the other kinds are
    // solid.
    EXPECT_EQ(Physics::CheckSphere(kZero, 0, kAll), !collider.As<MeshCollider>());
    EXPECT_NEAR(collider->WorldBounds().Max().y, 1, 1e-5);
    collider->SetEnabled(false);
  }
}

TEST_F(Casts, OfASphereEndWhereItFirstTouches) {
  constexpr float kRadius = 0.3f;
  RandomGenerator random(1);
  for (const Ref<Collider>& collider : EveryKind()) {
    SCOPED_TRACE(collider->GetClass().name);
    collider->SetEnabled(true);
    collider->transform->SetRotation(random.Rotation());
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
      const Vec3 from = random.OnUnitSphere() * 3.0f;
      // Casts start 3 from the middle, from all round, and aim within 1.2 of it, at the shape or
      // just past it.
      const Ray ray(from, random.InsideUnitSphere() * 1.2f - from);
      const RaycastHit hit = Physics::SphereCast(ray, kRadius, 6, kAll);
      // Walks the way in steps of 0.05, up to the hit or, on a miss, to the full 6: a sphere a
      // hair smaller must be clear throughout, or the cast passed through an earlier touch.
      for (float along = 0; along < (hit ? hit.distance : 6); along += 0.05f) {
        ASSERT_FALSE(Physics::CheckSphere(ray.GetPoint(along), kRadius - 1e-3f, kAll));
      }
      if (!hit) continue;
      ++hits;
      const Vec3 center = ray.GetPoint(hit.distance);
      ASSERT_TRUE(Physics::CheckSphere(center, kRadius + 1e-3f, kAll));
      ASSERT_NEAR(Distance(center, hit.point + hit.normal * kRadius), 0, 1e-3);
    }
    EXPECT_GT(hits, 50);
    collider->SetEnabled(false);
  }
}

TEST_F(Casts, OfAFlatBoxCatchWhatARayPasses) {
  Place<MeshCollider>(kZero)->SetSharedMesh(UnitCube());
  const Vec3 flat(0.2f, 0, 0.2f);
  // The box spans x from 0.45 to 0.85 and so catches the cube's side at 0.5, which a ray at 0.65
  // passes. Its front edge starts at -2.8 and meets the face at -0.5 after 2.3.
  EXPECT_NEAR(Physics::BoxCast({{0.65f, 0, -3}, kForward}, flat, 9, kAll).distance, 2.3f, 1e-4);
  EXPECT_FALSE(Physics::BoxCast({{0.75f, 0, -3}, kForward}, flat, 9, kAll));
  EXPECT_FALSE(Physics::BoxCast({{0, 0.55f, -3}, kForward}, flat, 9, kAll));
}

TEST_F(Casts, SeeEveryChangeAtOnce) {
  const Ref<SceneObject> island = SceneObject::Create("Island");
  const Ref<SphereCollider> ball = Place<SphereCollider>(kZero, island->transform);
  const auto seen = [](LayerMask mask = kAll) {
    return static_cast<bool>(Physics::Linecast({3, 5, 0}, {3, -5, 0}, mask));
  };
  EXPECT_FALSE(seen());
  // The line stands at x = 3. A ball of radius 0.5 at 2 reaches only 2.5; grown to 1.1 it reaches
  // 3.1.
  island->transform->SetPosition({2, 0, 0});
  EXPECT_FALSE(seen());
  ball->SetRadius(1.1f);
  EXPECT_TRUE(seen());
  island->SetActive(false);
  EXPECT_FALSE(seen());
  island->SetActive(true);
  ball->sceneObject->layer = 3;
  EXPECT_TRUE(seen(LayerMask::Of(3)));
  EXPECT_FALSE(seen(~LayerMask::Of(3)));
  // A position that is not a number must hide the ball, and the next move must bring it back.
  island->transform->SetPosition({kNaN, 0, 0});
  EXPECT_FALSE(seen());
  island->transform->SetPosition({3, 0, 0});
  EXPECT_TRUE(seen());
  DestroyNow(island);
  EXPECT_FALSE(seen());
}

/// A ball on an island, and a stranger on another layer: what answers asked again must follow.
class CastsAgain : public Casts {
 protected:
  static constexpr int kOther = 3;
  const LayerMask mine = LayerMask::Of(0);
  const Ref<SceneObject> island = SceneObject::Create("Island");
  const Ref<SphereCollider> ball = Place<SphereCollider>({3, 0, 0}, island->transform);
  const Ref<SphereCollider> stranger = Place<SphereCollider>({-3, 0, 0});

  CastsAgain() { stranger->sceneObject->layer = kOther; }
};

TEST_F(CastsAgain, RememberedAnswerAsAFreshOneWouldAndWaitOnlyForTheirOwnLayers) {
  stranger->transform->SetPosition({-3, 2, 0});
  const Ray down({3, 5, 0}, kDown);
  RememberedRaycast remembered;
  // The rows build on one another, in order: what one changes stays so for those below it.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"nothing", [] {}},
      {"nothing again", [] {}},
      {"the parent moves", [&] { island->transform->SetPosition({0.5f, 0, 0}); }},
      {"the ball grows", [&] { ball->SetRadius(1.1f); }},
      {"a stranger comes under the ray", [&] { stranger->transform->SetPosition({3, 2, 0}); }},
      {"the island goes", [&] { island->SetActive(false); }},
      {"the island comes back", [&] { island->SetActive(true); }},
      {"the ball leaves the layer", [&] { ball->sceneObject->layer = kOther; }},
      {"the ball is destroyed", [&] { DestroyNow(island); }},
  };
  for (const auto& [change, make] : changes) {
    SCOPED_TRACE(change);
    make();
    // The remembered cast is asked first, so it must notice the change itself and not profit from
    // the fresh one's work.
    const RaycastHit kept = remembered.Raycast(down, 10, mine);
    const RaycastHit fresh = Physics::Raycast(down, 10, mine);
    EXPECT_EQ(kept.collider, fresh.collider);
    EXPECT_EQ(kept.distance, fresh.distance);
    // What moved on another layer meanwhile is where it now is for a cast there.
    EXPECT_EQ(Physics::Raycast(down, 10, LayerMask::Of(kOther)).collider == stranger,
              stranger->transform->Position().x == 3);
  }
}

TEST_F(CastsAgain, AnswerYesOrNoAsAFreshCastWould) {
  // The point inside is 0.2 from the ball's centre at first. With the ball moved to x = 5 it is
  // just over 2 away: too far for radius 0.5, within 2.5.
  const Vec3 top(3, 5, 0), bottom(3, -5, 0), inside(3, 0.2f, 0);
  const struct {
    const char* change;
    std::function<void()> make;
    bool touches;
  } changes[] = {
      {"nothing", [] {}, true},
      {"the parent moves", [&] { island->transform->SetPosition({2, 0, 0}); }, false},
      {"the ball grows", [&] { ball->SetRadius(2.5f); }, true},
      {"a stranger comes onto the line", [&] { stranger->transform->SetPosition(inside); }, true},
      {"the island goes", [&] { island->SetActive(false); }, false},
      {"the island comes back", [&] { island->SetActive(true); }, true},
      {"the ball leaves the layer", [&] { ball->sceneObject->layer = kOther; }, false},
      {"the ball is destroyed", [&] { DestroyNow(island); }, false},
  };
  for (const auto& [change, make, touches] : changes) {
    SCOPED_TRACE(change);
    make();
    // The second time round the answers are those kept.
    for (int ask = 0; ask < 2; ++ask) {
      EXPECT_EQ(Physics::LineBlocked(top, bottom, mine),
                static_cast<bool>(Physics::Linecast(top, bottom, mine)));
      EXPECT_EQ(Physics::CheckSphere(inside, 0, mine), touches);
    }
  }
}

TEST_F(Casts, AmongManyKeepTheNearest) {
  // 7 shares no factor with 50, so this visits z = 2, 4 and on to 100 once each, out of order, and
  // the order of hits cannot come from the order of making.
  for (int i = 0; i < 50; ++i) Place<SphereCollider>({0, 0, 2 + (i * 7) % 50 * 2});
  std::array<RaycastHit, 8> hits;
  // Surfaces lie at 1.5, 3.5, 5.5 and on, so a length of 4 reaches two.
  EXPECT_EQ(Physics::RaycastAll({kZero, kForward}, 4, kAll, hits), 2);
  // Fifty are in the way but only eight fit, and those kept must be the nearest, not the first
  // met.
  ASSERT_EQ(Physics::RaycastAll({kZero, kForward}, kInfinity, kAll, hits), 8);
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(hits[i].distance, 1.5f + 2 * i);
  EXPECT_EQ(Physics::Raycast({kZero, kForward}, kInfinity, kAll).collider, hits[0].collider);
}

TEST_F(Casts, OfALineThatIsBlockedAgreeWithTheLinecast) {
  // Spheres of radius 0.5 along the way, on two layers; the walk meets them in any order.
  for (int i = 0; i < 20; ++i) {
    const Ref<SphereCollider> sphere = Place<SphereCollider>({0, 0, 2 + (i * 7) % 20 * 2});
    sphere->sceneObject->layer = i % 2 ? 3 : 4;
  }
  const struct {
    Vec3 from, to;
    LayerMask mask;
  } lines[] = {{kZero, {0, 0, 50}, kAll},
               {kZero, {0, 0, 1.4f}, kAll},  // short of the first
               {kZero, {0, 0, 50}, LayerMask::Of(3)},
               {kZero, {0, 0, 50}, LayerMask::Of(5)},  // a layer that holds none
               {{0, 2, 0}, {0, 2, 50}, kAll},          // over them all
               {{0, 0, 60}, {0, 0, 3}, LayerMask::Of(4)},
               {{0, 0, 20}, {0, 0, 20}, kAll}};  // inside one, and nowhere to go
  for (const auto& line : lines) {
    SCOPED_TRACE(fmt::format("{} to {} on {}", line.from.z, line.to.z, line.mask.bits));
    EXPECT_EQ(Physics::LineBlocked(line.from, line.to, line.mask),
              static_cast<bool>(Physics::Linecast(line.from, line.to, line.mask)));
  }
  // Agreement alone would pass if both gave one answer throughout, so a blocked line and a clear
  // one are fixed here.
  EXPECT_TRUE(Physics::LineBlocked(kZero, {0, 0, 50}, kAll));
  EXPECT_FALSE(Physics::LineBlocked({0, 2, 0}, {0, 2, 50}, kAll));
}

// A line at a height over a box's nearest point, across the way out from there, comes no nearer
// anywhere else: a sphere that passes so must meet the box just when the height is short of its
// radius, grazing faces, edges and corners alike.
TEST(Sweeps, OfASphereMeetABoxJustWhenTheyPassWithinItsRadius) {
  constexpr float kRadius = 0.3f;
  const Vec3 half(0.5f, 0.2f, 1);
  RandomGenerator random(7);
  int hits = 0;
  for (int i = 0; i < 3000; ++i) {
    const Vec3 out(random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f));
    const Vec3 nearest = glm::clamp(out, -half, half);
    // Inside the box or close to it, out - nearest is zero or too short to give a good direction.
    if (SqrDistance(out, nearest) < 1e-2f) continue;
    const Vec3 way = Normalized(out - nearest);
    const Vec3 across = Normalized(Cross(way, random.OnUnitSphere()));
    const float gap = random.Range(-2e-3f, 2e-3f);
    // So near the radius, rounding alone may decide between hit and miss.
    if (std::abs(gap) < 1e-4f) continue;
    const Vec3 passing = nearest + way * (kRadius + gap);
    // The start lies 4 back along a sweep of 8, so the nearest approach falls in the middle.
    const Sweep sweep{Ray(passing - across * 4.0f, across), 8, kRadius};
    const std::optional<Impact> impact = SweepBox(sweep, half);
    ASSERT_EQ(impact.has_value(), gap < 0)
        << "gap " << gap << " over " << nearest.x << " " << nearest.y << " " << nearest.z;
    if (!impact) continue;
    ++hits;
    const Vec3 center = sweep.ray.GetPoint(impact->distance);
    EXPECT_NEAR(Distance(center, glm::clamp(center, -half, half)), kRadius, 1e-3f);
  }
  EXPECT_GT(hits, 1000);
}

// A point's sweep at a box takes a short way, which must give the general way's answers to the
// bit: rays from all round, along the axes, in the faces' planes and grazing them.
TEST(Sweeps, OfAPointAtABoxAreThoseOfTheGeneralWay) {
  RandomGenerator random(3);
  // Three draws in four land on a face's plane or the middle plane, giving ties that free draws
  // would hardly ever meet.
  const auto pick = [&](float half) {
    switch (random.Range(0, 4)) {
      case 0:
        return half;
      case 1:
        return -half;
      case 2:
        return 0.0f;
      default:
        return random.Range(-3.0f, 3.0f);
    }
  };
  int hits = 0;
  for (int i = 0; i < 20000; ++i) {
    const Vec3 half(random.Range(0.0f, 1.5f), random.Range(0.0f, 1.5f), random.Range(0.0f, 1.5f));
    const Vec3 from(pick(half.x), pick(half.y), pick(half.z));
    const Vec3 target(pick(half.x), pick(half.y), pick(half.z));
    Vec3 way = random.Range(0, 2) == 0 && target != from ? Normalized(target - from)
                                                         : random.OnUnitSphere();
    for (int axis = 0; axis < 3; ++axis) {
      if (random.Range(0, 3) == 0) way[axis] = 0;
    }
    // Zeroing may have taken all three axes, and a sweep needs a direction.
    if (way == kZero) way = kUp;
    const float distance = random.Range(0, 5) == 0 ? kInfinity : random.Range(0.0f, 6.0f);
    const Sweep sweep{Ray(from, way), distance};
    const std::optional<Impact> quick = SweepBox(sweep, half);
    const std::optional<Impact> general = SweepBoxByAxes(sweep, half);
    ASSERT_EQ(quick.has_value(), general.has_value()) << i;
    if (!quick) continue;
    ++hits;
    // Bytes are compared because == takes 0 and -0 for equal.
    ASSERT_EQ(std::memcmp(&*quick, &*general, sizeof(Impact)), 0) << i;
  }
  EXPECT_GT(hits, 2000);
}

// A sphere's box is worked out by a short way; it must be the general way's to the bit, the sign of
// a zero included, since the cast tree is built from it.
TEST(SolidBounds, OfASphereAreThoseOfTheGeneralWay) {
  const float negativeZero = -0.0f;
  // Zeros of both signs, a tiny value and ones near the largest float are where two ways of adding
  // are likeliest to differ.
  const Vec3 centres[] = {kZero,
                          {negativeZero, negativeZero, negativeZero},
                          {1e-30f, -3, 7.25f},
                          {-123456.7f, 0.1f, negativeZero},
                          {3e38f, -3e38f, 1}};
  for (const Vec3& centre : centres) {
    for (const float radius : {0.0f, 0.35f, 2.5f}) {
      const Solid sphere{.kind = Solid::Kind::Sphere, .center = centre, .radius = radius};
      Bounds general = Bounds(kZero, kZero).Transformed(Trs(centre, kNoRotation, kOne));
      // Expand is given the diameter, as it widens the whole size, half on each side.
      general.Expand(radius * 2);
      const Bounds shortWay = BoundsOf(sphere);
      EXPECT_EQ(std::memcmp(&shortWay, &general, sizeof general), 0)
          << centre.x << " " << centre.y << " " << centre.z << " radius " << radius;
    }
  }
}

}  // namespace
}  // namespace engine
