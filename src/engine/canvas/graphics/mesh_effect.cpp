/*
 * Passes a change in an effect on to its graphic, which then refills.
 */
#include "engine/canvas/graphics/mesh_effect.h"

namespace engine {

DECLARE(MeshEffect) {}

void MeshEffect::SetVerticesDirty() {
  if (const Ref<Graphic> graphic = GetGraphic()) graphic->SetVerticesDirty();
}

}  // namespace engine
