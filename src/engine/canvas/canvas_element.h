#pragma once

#include "engine/canvas/rect_transform.h"

namespace engine {

struct CanvasWalk;

/// The base of components that live on a rectangle of the interface.
class CanvasElement : public Component {
 public:
  REFLECT(CanvasElement, Component);

  /// Null for any other kind of component.
  static CanvasElement* From(Component& component);

  /// Throws when the object has no `rect`.
  Ref<RectTransform> GetRectTransform() const;
  const Rect& GetRect() const { return GetRectTransform()->GetRect(); }

  /// Its rectangle has a new size or pivot. Only while it is enabled and active.
  virtual void OnRectChanged() {}

  /// Lets an enabled element say how it, and what lies below it, is drawn and hit.
  virtual void JoinWalk(CanvasWalk& walk) {}
};

}  // namespace engine
