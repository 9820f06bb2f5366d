#pragma once

#include "engine/canvas/canvas_element.h"

namespace engine {

/// The room that an element asks for along one axis. Negative numbers ask for nothing.
struct LayoutSize {
  float min = -1;
  float preferred = -1;
  float flexible = -1;  ///< Its share of the room that is left once all have what they prefer.
};

/// A component that knows how large its element should be.
class ILayoutSource {
 public:
  /// Widths are settled before heights are asked for.
  virtual LayoutSize MeasureLayout(int axis) const = 0;

 protected:
  ~ILayoutSource() = default;
};

/// A component that sizes its own element or places its children.
class LayoutController : public CanvasElement {
 public:
  REFLECT(LayoutController, CanvasElement);

  virtual void ApplyLayout(int axis) = 0;

  /// Call after changing a field.
  void SetLayoutDirty();

  void OnEnable() override { SetLayoutDirty(); }
  void OnDisable() override { SetLayoutDirty(); }
  void OnFieldsChanged() override { SetLayoutDirty(); }
};

namespace Layout {

/// What the element's enabled sources ask for together; a `LayoutElement` overrules the others.
/// No number is negative.
LayoutSize Measure(const RectTransform& element, int axis);
inline float PreferredWidth(const RectTransform& element) {
  return Measure(element, kHorizontal).preferred;
}
inline float PreferredHeight(const RectTransform& element) {
  return Measure(element, kVertical).preferred;
}

/// Has whatever layout depends on the element worked out before the next drawing.
void MarkDirty(const RectTransform& element);

/// Lays out the element and everything active below it at once.
void RebuildNow(RectTransform& element);

/// Works out all that was marked. Returns how many layouts that were.
int RebuildDirty();

}  // namespace Layout
}  // namespace engine
