/*
 * Checks the text path of an object within its scene and the circle drawn from debug lines. The
 * lines go into a store shared by the whole program, so the circle's test empties it before
 * drawing and again at the end.
 */
#include "game/devtools/diagnostics.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/gizmo_view.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using namespace engine;

class Diagnostics : public test::EngineTest {};

TEST_F(Diagnostics, APathNamesTheSceneAndEveryObjectDownToIt) {
  const Ref<Scene> level = Scene::Create("Level");
  const Ref<SceneObject> root = SceneObject::Create("Root");
  // The child is not adopted itself: it belongs to the level through its parent.
  level->Adopt(root);
  const Ref<SceneObject> child = SceneObject::Create("Child", root->transform);
  EXPECT_EQ(DebugHelpers::GetPath(*child), "Level/Root/Child/");
  EXPECT_EQ(DebugHelpers::GetPath(*root->transform), "Level/Root/");
}

TEST_F(Diagnostics, ACircleIsThirtyTwoLevelLinesOfItsRadius) {
  DebugLines::Clear();
  DebugHelpers::DebugDrawCircle(Vec3(1, 2, 3), 0.5f, kRed, 1);
  LineBatch lines;
  DebugLines::Collect(lines);
  const Geometry& drawn = lines.Lines();
  // Each line takes two indices, so 32 lines make 64.
  ASSERT_EQ(drawn.indices.size(), 64u);
  for (const Vec3& end : drawn.positions) {
    EXPECT_FLOAT_EQ(end.y, 2);
    EXPECT_NEAR(Distance(end, Vec3(1, 2, 3)), 0.5f, 1e-5f);
  }
  DebugLines::Clear();
}

}  // namespace
}  // namespace skerwind
