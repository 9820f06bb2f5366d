/*
 * Fills the table of colliding layers from content, entering each pair under both of its layers.
 */
#include "engine/physics/physics_settings.h"

#include "engine/content/value_reader.h"

namespace engine {

DECLARE(PhysicsSettings) {
  FIELDS(collidingLayers);
  declare.Shorthand("collisions", &PhysicsSettings::ReadCollisions);
}

void PhysicsSettings::ReadCollisions(const Node& node, ValueReader& reader) {
  for (const Node::Entry& entry : node.Entries()) {
    const int layer = Layers::Index(entry.Name());
    if (layer < 0) entry.key.Fail(fmt::format("there is no layer '{}'", entry.Name()));
    const auto others = reader.Read<LayerMask>(entry.value);
    for (int other = 0; other < Layers::kCount; ++other) {
      if (!others.Has(other)) continue;
      // Bits are added, never replaced, so entries build on each other: layer 2 listing 5 and then
      // layer 5 listing 7 leaves layer 5 with both 2 and 7.
      collidingLayers[layer] = collidingLayers[layer] | LayerMask::Of(other);
      collidingLayers[other] = collidingLayers[other] | LayerMask::Of(layer);
    }
  }
}

}  // namespace engine
