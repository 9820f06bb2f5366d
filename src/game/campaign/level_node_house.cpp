/*
 * Draws one village house as a pooled icon, which is switched on when taken and off when returned,
 * with Setup placing it over the footprint and SetColor giving its look.
 */
#include "game/campaign/level_node_house.h"

#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/gameflow/village/house_state.h"
#include "game/render/canvas/distance_field_settings.h"

namespace skerwind {

DECLARE(LevelNodeHouse) {}

Ref<LevelNodeHouse> LevelNodeHouse::Setup(LevelNode&, const HouseState& house) {
  const Rect footprint = house.GetRect();
  // Growth and margin are applied in modules, before the change to picture units: a footprint of 2
  // by 3 becomes 36 by 51.
  if (const Ref<RectTransform> rect = transform.As<RectTransform>())
    rect->SetSizeDelta((footprint.Size() * kFootprintGrowth + Vec2(kFootprintMargin)) *
                       kUnitsPerModule);
  // The centre takes neither growth nor margin, so the enlarged icon stays centred on its house.
  const Vec2 centre = footprint.Center() * kUnitsPerModule;
  transform->SetLocalPosition({centre, transform->LocalPosition().z});
  sceneObject->SetActive(true);
  return this;
}

Ref<DistanceFieldSettings> LevelNodeHouse::Shape() const {
  return GetComponent<DistanceFieldSettings>();
}

void LevelNodeHouse::SetColor(Color color, bool shadow, float fill) {
  if (const Ref<Graphic> image = GetComponent<Graphic>()) image->SetColor(color);
  if (const Ref<DistanceFieldSettings> shape = Shape()) {
    shape->fill(fill);
    shape->shadow(shadow ? 1.0f : 0.0f);
  }
}

void LevelNodeHouse::OnRemoved() { sceneObject->SetActive(true); }

void LevelNodeHouse::OnReturned() { sceneObject->SetActive(false); }

}  // namespace skerwind
