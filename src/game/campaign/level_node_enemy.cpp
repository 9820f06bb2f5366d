/*
 * Sizes one raider kind's picture on the map and swaps in the kind's own figure once it has been
 * met, for which Setup must first have given it the kind.
 */
#include "game/campaign/level_node_enemy.h"

#include "engine/canvas/rect_transform.h"
#include "engine/core/transform.h"
#include "game/campaign/level_node.h"
#include "game/render/canvas/headshot_image.h"
#include "game/squads/raiders/viking_reference.h"
#include "game/units/agent.h"

namespace skerwind {

DECLARE(LevelNodeEnemy) { FIELDS(vikingReference, seen, image); }

float LevelNodeEnemy::scale() const {
  const Ref<Agent> unit = vikingReference ? vikingReference->agent() : Ref<Agent>();
  return unit ? unit->transform->LocalScale().x : 1;
}

Ref<LevelNodeEnemy> LevelNodeEnemy::Setup(Ref<VikingReference> reference) {
  vikingReference = reference;
  const Ref<RectTransform> rect = transform.As<RectTransform>();
  width = (rect ? rect->SizeDelta().x : 0) * scale();
  return this;
}

// The flag also keeps the scale from being applied twice: at scale 1.5 an image 40 wide becomes
// 60, and a second pass would make it 90.
bool LevelNodeEnemy::UpdateVisual() {
  if (seen || !vikingReference || !vikingReference->seen()) return false;
  if (image) {
    image->sprite(vikingReference->sprite2);
    if (const Ref<RectTransform> rect = image->transform.As<RectTransform>())
      rect->SetSizeDelta(rect->SizeDelta() * scale());
  }
  seen = true;
  return true;
}

}  // namespace skerwind
