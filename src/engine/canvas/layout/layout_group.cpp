#include "engine/canvas/layout/layout_group.h"

#include "engine/canvas/layout/layout_element.h"

namespace engine {

DECLARE(LayoutGroup) { FIELDS(padding, align); }

std::vector<Ref<RectTransform>> LayoutGroup::PlacedChildren() const {
  std::vector<Ref<RectTransform>> placed;
  for (const SceneObject* child : sceneObject->ChildObjects()) {
    RectTransform* rect = RectOf(*child);
    if (!rect || !child->IsActiveSelf() || child->IsDoomed()) continue;
    const Ref<LayoutElement> element = child->GetComponent<LayoutElement>();
    if (!element || !element->IsEnabled() || !element->IsIgnored()) placed.push_back(rect);
  }
  return placed;
}

float LayoutGroup::AlignmentAlong(int axis) const {
  const Vec2 point = AlignmentPoint(align);
  return axis == kHorizontal ? point.x : 1 - point.y;
}

float LayoutGroup::AlignedInset(int axis, float size) const {
  return padding.Leading(axis) + (InnerSize(axis) - size) * AlignmentAlong(axis);
}

}  // namespace engine
