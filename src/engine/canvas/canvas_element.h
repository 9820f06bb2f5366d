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

  /// Its rectangle has a new size or pivot. Only while it is active, and enabled unless it
  /// `HearsRectWhileDisabled`.
  virtual void OnRectChanged() {}
  /// For an element that sleeps while it has nothing to do, and wakes when its rectangle changes.
  bool HearsRectWhileDisabled() const { return hearsRectWhileDisabled; }

  /// Lets an enabled element say how it, and what lies below it, is drawn and hit.
  virtual void JoinWalk(CanvasWalk& walk) {}

 protected:
  bool hearsRectWhileDisabled = false;
};

}  // namespace engine
