/*
 * Tints a group's layers, passing over null renderers, and stores the words of its name, which a
 * later rename leaves unchanged.
 */
#include "game/render/psd_group.h"

#include "game/foundation/scene/name_words.h"

namespace skerwind {

DECLARE(PsdGroup) { FIELDS(innerRect, outerRect, spriteRenderers, splitName); }

void PsdGroup::SetupSplitName() { splitName = SplitAtSpaces(sceneObject->Name()); }

void PsdGroup::SetColor(Color color) {
  for (const Ref<SpriteRenderer>& renderer : spriteRenderers) {
    if (renderer) renderer->color = color;
  }
}

}  // namespace skerwind
