/*
 * Checks that a channel group hands out consecutive numbers, and that debug circles close and are
 * drawn nearer to the camera.
 */
#include "engine/gfx/camera.h"
#include "game/foundation/debug/debug_channel_group.h"
#include "game/foundation/debug/extra_gizmos.h"
#include "support/engine_test.h"
#include "support/near.h"

namespace skerwind {
namespace {

using test::Near;

struct CircleSketch : Component, IDrawGizmos {
  void OnDrawGizmos() override {
    Gizmos::matrix = ExtraGizmos::CloserToCameraMatrix();
    ExtraGizmos::DrawCircle(kZero, 2, kForward, 4);
  }
};

class DebugAids : public test::EngineTest {};

TEST_F(DebugAids, AGroupHandsOutChannelsFromItsBase) {
  DebugChannelGroup group("Raid", EVerbosity::Quiet, 100);
  EXPECT_EQ(group.AutoChannel(), 100);
  // Testing the group as a bool uses up no channel, while each conversion to int takes the next
  // one. A group whose next channel is 0 is true as well.
  EXPECT_TRUE(group);
  EXPECT_EQ(static_cast<int>(group), 101);
  const int channel = group;
  EXPECT_EQ(channel, 102);
  EXPECT_EQ(group.AutoChannel(), 103);
  DebugChannelGroup fromZero("Isle");
  EXPECT_TRUE(fromZero);
  EXPECT_EQ(fromZero.AutoChannel(), 0);
}

TEST_F(DebugAids, CirclesCloseAndAreDrawnNearerTheCamera) {
  const Ref<Camera> camera = SceneObject::Create()->AddComponent<Camera>();
  camera->transform->SetPosition(kBack * 10.0f);
  const Ref<SceneObject> sketch = SceneObject::Create()->AddComponent<CircleSketch>()->sceneObject;
  // The camera stands at z = -10. In an orthographic view the circle only moves 0.2 towards it; in
  // perspective it shrinks towards the camera by 0.85, which gives a radius of 2 * 0.85 = 1.7 and
  // z = -10 + 8.5 = -1.5.
  const struct {
    bool orthographic;
    float radius, z;
  } cases[] = {{true, 2, -0.2f}, {false, 1.7f, -1.5f}};
  for (const auto& c : cases) {
    camera->orthographic = c.orthographic;
    const std::vector<Vec3> ends = Gizmos::Collect(camera, sketch).Lines().positions;
    // Four segments with two ends each.
    ASSERT_EQ(ends.size(), 8u);
    EXPECT_TRUE(Near(ends[0], {c.radius, 0, c.z}));
    EXPECT_TRUE(Near(ends[1], {0, c.radius, c.z}));
    EXPECT_TRUE(Near(ends[7], ends[0]));
  }
}

}  // namespace
}  // namespace skerwind
