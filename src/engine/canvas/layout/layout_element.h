#pragma once

#include "engine/canvas/layout/layout.h"

namespace engine {

/// Says by hand how much room an element asks for. A negative number leaves that to the element's
/// text, image or group.
class LayoutElement : public CanvasElement {
 public:
  REFLECT(LayoutElement, CanvasElement);

  Vec2 Min() const { return min; }
  Vec2 Preferred() const { return preferred; }
  Vec2 Flexible() const { return flexible; }
  /// Whether the parent's group passes over the element.
  bool IsIgnored() const { return ignore; }

  void SetMin(int axis, float value) { Change(min[axis], value); }
  void SetPreferred(int axis, float value) { Change(preferred[axis], value); }
  void SetFlexible(int axis, float value) { Change(flexible[axis], value); }
  void SetIgnored(bool value) { Change(ignore, value); }

  LayoutSize Overrule(LayoutSize size, int axis) const;

  void OnEnable() override { OnFieldsChanged(); }
  void OnDisable() override { OnFieldsChanged(); }
  void OnFieldsChanged() override;

 private:
  template <class T>
  void Change(T& field, T value) {
    if (std::exchange(field, value) != value) OnFieldsChanged();
  }

  Vec2 min{-1};
  Vec2 preferred{-1};
  Vec2 flexible{-1};
  bool ignore = false;
};

}  // namespace engine
