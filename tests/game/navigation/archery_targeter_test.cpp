#include <gmock/gmock.h>

#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/navigation/spots/nav_spot_target_manager.h"
#include "game/units/ranged/trajectory_utility.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

/// An archery targeter on the archers' own table of arcs, over open ground.
class ArcheryTargeterTest : public test::EngineTest {
 protected:
  ArcheryTargeterTest() {
    targeter = Make<ArcheryTargeter>();
    targeter->trajectoryCalculator = Instantiate(Assets::Template<TrajectoryUtility>("ArcherGrid"));
    targeter->layers = LayerMask::All();
  }

  /// A wall across the line from the archers at the origin to the target two units along x.
  void Wall(float x, float height) {
    const Ref<SceneObject> object = SceneObject::Create("Wall");
    object->transform->SetPosition({x, height * 0.5f, 0});
    object->AddComponent<BoxCollider>()->SetSize({0.1f, height, 3});
  }

  Ref<ArcheryTargeter> targeter;
};

// The shooters stand at the targeter position; the arc must reach the test position.
TEST_F(ArcheryTargeterTest, SeesAlongTheTablesArcOverWhatIsLowAndNotThroughWhatIsHigh) {
  const Vec3 archers(0), target(2, 0, 0);
  EXPECT_TRUE(targeter->InSight(target, archers));
  // Too far for the table: no arc lands there.
  EXPECT_FALSE(targeter->InSight(Vec3(9, 0, 0), archers));

  // A low fence under the arc's middle, and the arc passes over it.
  Wall(1, 0.15f);
  EXPECT_TRUE(targeter->InSight(target, archers));
  // A high wall near the archers cuts the rising leg, one near the target the falling leg.
  Wall(0.4f, 2);
  EXPECT_FALSE(targeter->InSight(target, archers));
}

TEST_F(ArcheryTargeterTest, TheFallingLegIsTestedToAboveTheTargetAndAThinRayAlsoWorks) {
  const Vec3 archers(0), target(2, 0, 0);
  Wall(1.7f, 2);
  EXPECT_FALSE(targeter->InSight(target, archers));
  targeter->boxCastHalfExtent = Vec3(0);
  EXPECT_FALSE(targeter->InSight(target, archers));
  // Without a table nothing is in sight.
  targeter->trajectoryCalculator = {};
  EXPECT_FALSE(targeter->InSight(Vec3(1, 0, 0), archers));
}

}  // namespace
}  // namespace skerwind
