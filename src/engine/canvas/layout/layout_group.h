#pragma once

#include "engine/canvas/layout/layout.h"
#include "engine/canvas/layout/placement.h"

namespace engine {

/// Places its element's active children. Call `SetLayoutDirty` after changing a field.
class LayoutGroup : public LayoutController, public ILayoutSource {
 public:
  REFLECT(LayoutGroup, LayoutController);

  void OnChildrenChanged() override { SetLayoutDirty(); }

  Padding padding;
  Alignment align = Alignment::TopLeft;  ///< Where the children go when they leave room.

 protected:
  std::vector<Ref<RectTransform>> PlacedChildren() const;
  /// The group's length within its padding.
  float InnerSize(int axis) const { return GetRect().Size()[axis] - padding.Total(axis); }
  /// Where something of that length starts, from the left or top edge, once it is aligned.
  float AlignedInset(int axis, float size) const;
  /// 0 when aligned to the left or top, 1 when to the right or bottom.
  float AlignmentAlong(int axis) const;
};

}  // namespace engine
