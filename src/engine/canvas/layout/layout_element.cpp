#include "engine/canvas/layout/layout_element.h"

#include "engine/content/value_reader.h"

namespace engine {

DECLARE(LayoutElement) {
  FIELDS(min, preferred, flexible, ignore);
  for (const int axis : {kHorizontal, kVertical}) {
    declare.Shorthand(axis == kHorizontal ? "width" : "height",
                      [axis](Self& self, const Node& node, ValueReader&) {
                        self.min[axis] = self.preferred[axis] = node.Float();
                        self.flexible[axis] = 0;
                      });
  }
}

LayoutSize LayoutElement::Overrule(LayoutSize size, int axis) const {
  if (min[axis] >= 0) size.min = min[axis];
  if (preferred[axis] >= 0) size.preferred = preferred[axis];
  if (flexible[axis] >= 0) size.flexible = flexible[axis];
  return size;
}

void LayoutElement::OnFieldsChanged() {
  if (const RectTransform* rect = RectOf(*sceneObject)) Layout::MarkDirty(*rect);
}

}  // namespace engine
