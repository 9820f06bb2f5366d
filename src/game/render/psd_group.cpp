#include "game/render/psd_group.h"

namespace skerwind {

DECLARE(PsdGroup) { FIELDS(innerRect, outerRect, spriteRenderers, splitName); }

void PsdGroup::SetupSplitName() {
  splitName.clear();
  const std::string& name = sceneObject->Name();
  size_t start = 0;
  while (true) {
    const size_t blank = name.find(' ', start);
    splitName.push_back(name.substr(start, blank - start));
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
}

void PsdGroup::SetColor(Color color) {
  for (const Ref<SpriteRenderer>& renderer : spriteRenderers) {
    if (renderer) renderer->color = color;
  }
}

}  // namespace skerwind
