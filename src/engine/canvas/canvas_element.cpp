/*
 * Gives interface components a checked cast from any component and a way to their rectangle that
 * throws instead of returning null.
 */
#include "engine/canvas/canvas_element.h"

#include "engine/core/log.h"

namespace engine {

DECLARE(CanvasElement) { declare.template NeedsTransform<RectTransform>(); }

CanvasElement* CanvasElement::From(Component& component) {
  // The class is compared first because a static_cast checks nothing itself.
  return component.GetClass().IsA(ClassOf<CanvasElement>())
             ? static_cast<CanvasElement*>(&component)
             : nullptr;
}

Ref<RectTransform> CanvasElement::GetRectTransform() const {
  RectTransform* rect = RectOf(*sceneObject);
  if (!rect) Fail("The {} on {} needs a rect", GetClass().name, sceneObject->Path());
  return rect;
}

}  // namespace engine
