/*
 * Checks the helpers that turn a camera's pose into ground directions and its pixel area into a
 * view size.
 */
#include "game/foundation/math/camera_extensions.h"

#include "support/engine_test.h"
#include "support/near.h"

namespace skerwind {
namespace {

class TopDownCamera : public test::EngineTest {};

TEST_F(TopDownCamera, MapsAStickToTheGroundAndMeasuresItsView) {
  const Ref<Camera> camera = SceneObject::Create()->AddComponent<Camera>();
  // Facing +x, stick up maps to +x and stick right to -z. The flat direction keeps the length cos
  // 60 = 0.5.
  camera->transform->SetEuler({60, 90, 0});
  EXPECT_TRUE(test::Near(GetTopDownInputVector(*camera, {0.5f, 1}), {1, 0, -0.5f}));
  EXPECT_TRUE(test::Near(GetFlatDir(*camera), {0.5f, 0, 0}));
  camera->SetPixelArea({0, 0, 320, 180});
  // The half width is 5 * 320 / 180 = 8.889.
  EXPECT_TRUE(test::Near(GetOrthoHalfSize(*camera), {8.889f, 5}, 0.01f));
}

}  // namespace
}  // namespace skerwind
