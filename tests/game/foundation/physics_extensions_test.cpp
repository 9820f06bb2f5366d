/*
 * Asks for the layers an object can collide with, starting from the layer it is on; the answers
 * rest on the collision setup for Debris and Houses.
 */
#include "game/foundation/math/physics_extensions.h"

#include "support/engine_test.h"

namespace skerwind {
namespace {

class CollidingLayers : public test::EngineTest {};

TEST_F(CollidingLayers, DebrisHitsHousesAndPassesThroughOtherDebris) {
  const Ref<SceneObject> debris = SceneObject::Create();
  debris->layer = Layers::Index("Debris");
  const LayerMask mask = GetCollidingLayers(*debris->transform);
  EXPECT_TRUE(mask.Has(Layers::Index("Houses")));
  EXPECT_FALSE(mask.Has(debris->layer));
}

}  // namespace
}  // namespace skerwind
