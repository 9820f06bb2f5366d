/*
 * Checks a cloth banner and its pole: the ribbon laid along a trail of nodes, the velocity that
 * wind, camera, ground and houses give a node, the cutting of the trail, and the pole's spring.
 * The fixture gives the cloth a sprite of known size, so expected lengths are plain numbers. Mesh
 * tests fill the physics component's nodes first and then call UpdateArrays, which lays the ribbon
 * along them, while the drift tests call a static function that needs only its arguments.
 */
#include "engine/core/clone.h"
#include "engine/core/time.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "game/heroes/banner/flag_mesh.h"
#include "game/heroes/banner/flag_physics.h"
#include "game/heroes/banner/flag_pole.h"
#include "support/engine_test.h"
#include "support/near.h"

namespace skerwind {
namespace {

class Banner : public test::EngineTest {
 protected:
  Banner() {
    cloth = Spawn(R"(
name: Cloth
components:
  MeshFilter:
  MeshRenderer: {material: Banner}
  FlagPhysics:
  FlagMesh:
children:
  - {name: Box, components: {BoxCollider: }}
)");
    flag = cloth->GetComponent<FlagMesh>();
    physics = cloth->GetComponent<FlagPhysics>();
    // A banner one unit wide and 0.8 high, on a texture of its own.
    const Ref<PixelTexture> texture = PixelTexture::Create(100, 80);
    flag->sprite = Sprite::Create(texture, Rect(0, 0, 100, 80));
    // The bounds are a field of their own, so they have to be set again whenever the sprite is
    // swapped.
    flag->spriteBounds = {flag->sprite->LocalRect(), flag->sprite->UvRect()};
  }

  /// A trail straight out along +x from the pole, a node every `spacing`.
  void Trail(int count, float spacing) {
    // The first node lies one spacing away from the pole, not at it: Trail(8, 0.25) runs from x
    // 0.25 to 2.
    physics->nodes.clear();
    for (int i = 1; i <= count; ++i) {
      FlagPhysics::Node node;
      node.pos = Vec3(spacing * static_cast<float>(i), 0, 0);
      physics->nodes.push_back(node);
    }
  }

  // Vertices come in pairs, the lower at the even index and the upper at the odd one, so 2i - 1
  // and 2i + 1 are the upper ends of neighbouring pairs.
  float UpperEdgeLength() const {
    float length = 0;
    for (int i = 1; i <= FlagMesh::kSegments; ++i) {
      length += Length(flag->Verts()[2 * i + 1] - flag->Verts()[2 * i - 1]);
    }
    return length;
  }

  Ref<SceneObject> cloth;
  Ref<FlagMesh> flag;
  Ref<FlagPhysics> physics;
};

TEST_F(Banner, ALongTrailEndsTheRibbonAtTheBannersWidth) {
  // The trail is 2 long and the banner 1 wide, so the ribbon must stop halfway, with the texture's
  // full width used up by then.
  Trail(8, 0.25f);
  flag->UpdateArrays();
  EXPECT_NEAR(UpperEdgeLength(), 1.0f, 1e-3f);
  const auto& uvs = flag->Uvs();
  EXPECT_FLOAT_EQ(uvs[2 * FlagMesh::kSegments].x, 1.0f);
  EXPECT_FLOAT_EQ(uvs[0].x, 0.0f);
  // Each pair's lower vertex hangs the banner's height below its upper one.
  EXPECT_NEAR(Length(flag->Verts()[5] - flag->Verts()[4]), 0.8f, 1e-4f);
}

TEST_F(Banner, AShortTrailFoldsTheRestOfTheRibbonAtItsEnd) {
  Trail(1, 0.3f);
  // The single node lies 0.3 out, so the upper edge can be no longer than that. The last two pairs
  // fall on the same point, yet the texture coordinate still reaches 1.
  flag->UpdateArrays();
  EXPECT_LT(UpperEdgeLength(), 0.31f);
  const auto& verts = flag->Verts();
  EXPECT_TRUE(test::Near(verts[2 * FlagMesh::kSegments + 1], verts[2 * FlagMesh::kSegments - 1]));
  EXPECT_FLOAT_EQ(flag->Uvs()[2 * FlagMesh::kSegments].x, 1.0f);
}

TEST_F(Banner, TheClothDriftsWithTheWindLeansFluttersAndKeepsItsHeight) {
  struct Case {
    const char* what;
    Vec3 wind, side;
    float noise;
    std::optional<FlagPhysics::Ground> ground;
    Vec3 velocity;
  };
  const Vec3 x(1, 0, 0);
  // The expected numbers fit a least speed of 0.5 and a lean of 0.4 times the speed along the side
  // vector: a wind of 0.1 gives 0.5 + 0.2 = 0.7, one of 2 gives 2 + 0.8 = 2.8. In the rising case
  // the speed is that of the whole wind, about 2.022, hence the 0.809. At the wall 1.4 is scaled
  // by the openness of 0.25 to 0.35.
  for (const Case& c : std::vector<Case>{
           {"a weak wind drifts at the least speed, leaning with the camera",
            {0.1f, 0, 0},
            x,
            0,
            {},
            {0.7f, 0, 0}},
           {"against the camera's side it leans the other way",
            {-0.1f, 0, 0},
            x,
            0,
            {},
            {-0.7f, 0, 0}},
           {"across the camera it leans to its right", {0, 0, 0.1f}, x, 0, {}, {0.2f, 0, 0.5f}},
           {"no wind, no drift", {0, 0, 0}, x, 1, {}, {0, 0, 0}},
           {"a strong wind flutters sideways by the node's noise",
            {2, 0, 0},
            x,
            1,
            {},
            {2.8f, 0, -1}},
           {"a rising wind leaves the node at its height",
            {0.3f, 2, 0},
            {0, 0, 1},
            0,
            {},
            {0.3f, 0, 0.809f}},
           {"into a wall of little openness it slows",
            {1, 0, 0},
            x,
            0,
            FlagPhysics::Ground{{-1, 0, 0}, 0.25f},
            {0.35f, 0, 0}},
           {"up a solid slope it slides along and stays level",
            {1, 0, 0},
            x,
            0,
            FlagPhysics::Ground{{-0.6f, 0.8f, 0}, 0},
            {0.896f, 0, 0}},
           {"away from the ground it is free",
            {1, 0, 0},
            x,
            0,
            FlagPhysics::Ground{{1, 0, 0}, 0},
            {1.4f, 0, 0}},
       }) {
    FlagPhysics::Node node;
    node.noise = c.noise;
    const Vec3 v = FlagPhysics::Drift(node, c.wind, c.side, 0.5f, c.ground, nullptr);
    EXPECT_TRUE(test::Near(v, c.velocity, 1e-3f)) << c.what;
    // Height must be exactly 0, not merely near it. On the slope 1.4 loses its part into the
    // ground, 1.4 * (1 - 0.36) = 0.896, and the climb that would come with it is dropped.
    EXPECT_EQ(v.y, 0) << c.what;
  }
}

TEST_F(Banner, AHouseTurnsTheClothAsideNearItsMiddleOnly) {
  // A house two units wide round the origin; the wind blows along x at 2, so the shelter box
  // lies 0.2 upwind and reaches from x -1.3 to 0.9.
  Bounds house;
  house.center = Vec3(0);
  house.extents = Vec3(1);
  // The box reaches 1.1 either side of x -0.2, so -1.2 is just inside it and 2 is outside. The
  // free drift is the wind of 2 plus its lean of 0.8.
  const Vec3 wind(2, 0, 0), side(1, 0, 0), free(2.8f, 0, 0);
  struct Case {
    const char* what;
    Vec3 pos;
    Vec3 velocity;
  };
  for (const Case& c : std::vector<Case>{
           {"near the middle it crosses the wind at full speed", {-0.3f, 0, 0.05f}, {-0.3f, 0, 2}},
           {"at the shelter's edge it keeps the wind", {-1.2f, 0, 0}, free},
           {"past the middle it blows on", {0.5f, 0, 0}, free},
           {"outside the shelter the house does nothing", {2, 0, 0}, free},
       }) {
    FlagPhysics::Node node;
    node.pos = c.pos;
    EXPECT_TRUE(
        test::Near(FlagPhysics::Drift(node, wind, side, 0.5f, {}, &house), c.velocity, 1e-3f))
        << c.what;
  }
}

TEST_F(Banner, TheTrailIsCutAfterTheNodeThatReachesItsLength) {
  Trail(10, 0.3f);
  // A new node goes in at the pole, in front of the others, so four kept and one new make five.
  physics->DropNode();
  // 0.3 from the pole to the first, then 0.3 each: the fourth passes 1 and stays, the rest go.
  ASSERT_EQ(physics->nodes.size(), 5u);
  EXPECT_EQ(physics->nodes.front().pos, Vec3(0));
  const FlagPhysics::Node& dropped = physics->nodes.front();
  EXPECT_GE(dropped.noise, -1);
  EXPECT_LE(dropped.noise, 1);
}

TEST_F(Banner, APoleSpringsUprightAndAFrameOfNoTimeLeavesItBe) {
  const Ref<SceneObject> bearer = SceneObject::Create("Bearer");
  const Ref<FlagPole> pole = Make<FlagPole>(bearer->transform);
  pole->tipPos = Vec3(0.3f, 0.2f, 0);
  pole->tipVelocity = Vec3(0);
  const Quat before = pole->transform->Rotation();
  // No frame has run yet. The assert holds that down, because with any time elapsed the direct
  // Update would move the pole and the comparison would mean nothing.
  ASSERT_EQ(Time::Delta(), 0.0f);
  pole->Update();
  EXPECT_EQ(pole->transform->Rotation(), before);
  RunFor(3);
  // The tip started 0.3 to the side and only 0.2 up. It has to settle a full pole length above the
  // foot, and the transform has to follow it.
  EXPECT_NEAR(pole->tipPos.y, FlagPole::kLength, 0.01f);
  EXPECT_NEAR(pole->tipPos.x, 0, 0.01f);
  EXPECT_TRUE(test::Near(pole->transform->Up(), kUp, 0.02f));
}

}  // namespace
}  // namespace skerwind
