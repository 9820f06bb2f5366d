/*
 * Two helpers drive ScrollGrid from outside: one hands it alternating layouts, the other clones an
 * example item into the grids it finds.
 */
#include "game/uikit/scrollgrid/scroll_grid_switcher.h"

#include "engine/canvas/graphics/canvas_image.h"
#include "engine/core/scene.h"
#include "engine/math/random.h"
#include "game/foundation/scene/scene_object_extensions.h"
#include "game/uikit/scrollgrid/scroll_grid_item.h"

namespace skerwind {

DECLARE(ScrollGridSwitcher) {
  FIELDS(grid, def0, def1, alternate);
  OPERATIONS(DoSwitch);
}

void ScrollGridSwitcher::DoSwitch() {
  if (grid) grid->ChangeSetup(alternate ? def0 : def1, false, {});
  // Flips even when there is no grid to change.
  alternate = !alternate;
}

DECLARE(ScrollGridPopulator) {}

void ScrollGridPopulator::OnStart() {
  const Ref<ScrollGridItem> example = GetComponentInChildren<ScrollGridItem>(Inactive::Include);
  if (!example) return;
  for (const Ref<ScrollGrid>& grid : FindAll<ScrollGrid>()) {
    const int count = Random::Range(kFewest, kMost + 1);
    for (int j = 0; j < count; ++j) {
      const Ref<ScrollGridItem> copy = InstantiateChild(example->transform->Parent(), example);
      if (const Ref<CanvasImage> image = copy->GetComponentInChildren<CanvasImage>()) {
        // The hue moves by a tenth per copy: copy 0 gets 0, copy 3 gets 0.3.
        image->SetColor(Color::FromHsv(static_cast<float>(j) / 10, 0.5f, 1));
      }
      grid->AddItem(copy);
    }
  }
  // Comes after the last copy, so the clones are taken from the example as the scene left it.
  example->sceneObject->SetActive(false);
}

}  // namespace skerwind
