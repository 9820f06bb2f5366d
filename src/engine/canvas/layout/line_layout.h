#pragma once

#include "engine/canvas/layout/layout_group.h"

namespace engine {

enum class Axes { None, Width, Height, Both };

inline bool Includes(Axes axes, int axis) { return static_cast<int>(axes) >> axis & 1; }

/// What rows and columns share. Children get their least size first, then what they prefer, and
/// then the flexible ones share the rest.
class LineLayout : public LayoutGroup {
 public:
  REFLECT(LineLayout, LayoutGroup);

  LayoutSize MeasureLayout(int axis) const override;
  void ApplyLayout(int axis) override;

  float spacing = 0;
  Axes control = Axes::Both;  ///< Where it sizes the children; elsewhere they keep their own size.
  Axes expand = Axes::None;   ///< Where every child counts as flexible.

 protected:
  explicit LineLayout(int mainAxis) : mainAxis(mainAxis) {}

 private:
  LayoutSize MeasureChild(const RectTransform& child, int axis) const;
  void PlaceAlong();
  void PlaceAcross(int axis);
  void Place(RectTransform& child, int axis, float inset, float room) const;

  int mainAxis;
};

/// Places children from left to right.
class RowLayout : public LineLayout {
 public:
  REFLECT(RowLayout, LineLayout);
  RowLayout() : LineLayout(kHorizontal) {}
};

/// Places children from top to bottom.
class ColumnLayout : public LineLayout {
 public:
  REFLECT(ColumnLayout, LineLayout);
  ColumnLayout() : LineLayout(kVertical) {}
};

}  // namespace engine
